// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The state behind the transfer progress dialog. The engine runs the
// progress step at the start of every tick: it counts what is outstanding,
// opens the dialog when work comes in, counts transferred patches and
// estimates the seconds left, says when the unit writes flash, and closes the
// dialog when nothing is left. The same step carries out a cancel (the
// dialog's button) and an abort (a disconnect): both drop everything pending
// and tell the unit to leave its silent mode; a cancel then waits until the
// unit is ready again.
//
// Threads: everything on the message thread (the view too), except the
// recovery wait, which polls the engine's unit-answered flag on its worker
// and posts the rest (emptying the engine's lists and the queue together,
// closing the dialog or disconnecting) to the message thread.
#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>

#include "manager/data/StatusLine.h"
#include "manager/engine/RecoveryWait.h"
#include "manager/engine/TransferView.h"
#include "manager/wire/MessageThread.h"

namespace corvantide {

class MsgProc;
class SysExMessageQueue;

enum class TransferPhase : int32_t { Idle = 0, CancelRequested = 1, Abort = 2 };

struct TransferCallbacks {
  StatusLine showStatusMessage;
  // Called on the message thread when the unit did not recover in time.
  std::function<void()> onDisconnect;
  // Whether a MIDI device is there to wait for; when empty, it is.
  std::function<bool()> deviceExists;
  // A failure that must stay on screen until the user acts (a bank file
  // that could not take what arrived); the status line when empty.
  StatusLine showProblem = {};
};

inline constexpr const char* kCancelDownloadWarning =
    "Patches that were sent prior to canceling the transfer will revert to their original state after the "
    "Corvantide is rebooted. Please wait 15 seconds for the Corvantide to recover.";
inline constexpr const char* kRecoverText = "Please wait for Corvantide to recover.";
inline constexpr const char* kFlashText = "Corvantide is writing flash.\nDo not turn off the power supply!";
inline constexpr const char* kRetrievingText = "Retrieving data from Corvantide.";
// In place of the seconds left while nothing has arrived for a while: the
// estimate would only count down to nothing.
inline constexpr const char* kWaitingText = "Waiting for Corvantide to answer...";
inline constexpr int64_t kWaitingAfterMs = 2000;

class TransferState {
 public:
  using Clock = std::function<int64_t()>;  // milliseconds since 1970

  TransferState(MsgProc& engine, SysExMessageQueue& queue, PostToMessageThread post);
  ~TransferState();
  TransferState(const TransferState&) = delete;
  TransferState& operator=(const TransferState&) = delete;

  // A view given while a transfer runs opens at once.
  void setView(TransferView* view);
  void setCallbacks(TransferCallbacks callbacks) { callbacks_ = std::move(callbacks); }
  const TransferCallbacks& callbacks() const { return callbacks_; }
  void setClock(Clock clock) { clock_ = std::move(clock); }
  int64_t now() const { return clock_(); }
  RecoveryWait& recoveryWait() { return recovery_; }

  // The start of every engine tick.
  void progressStep();
  // The dialog's Cancel button.
  void cancelPressed();
  // Closes the dialog with the abort state (a disconnect): the next step
  // drops everything.
  void abort();
  // Ends the transfer as a failure: says why in the status line, then aborts.
  void fail(const juce::String& reason);
  // The same, for a reason that must stay on screen (showProblem).
  void failLasting(const juce::String& reason);
  // Closes the dialog of a running transfer and lets it go on (the dialog
  // opens again on the next step while anything is outstanding). A cancel
  // or an abort under way is left alone.
  void dismissDialog();
  // Dismisses the dialog and returns to Idle.
  void closeDialog();
  // The multi sequences count multis instead of patch transfers.
  void addMultis(int count);

  bool dialogOpen() const { return dialogOpen_; }
  TransferPhase phase() const { return phase_; }
  int32_t capacity() const { return capacity_; }
  double done() const { return done_; }
  double progress() const { return progress_; }
  bool multiMode() const { return multiMode_ != 0; }
  int32_t multiCount() const { return multiCount_; }

 private:
  void stateLogic(int total, int patches, int burns, bool downloads);
  void cancelOrAbort(bool downloads);
  void normalProgress(int total, int patches, int burns, bool downloads);
  // Empties the engine's lists and the queue together.
  void dropWhatIsLeft();
  void openDialog(int patches);
  void update(int patches, int burns, int total);
  void resetCounters();
  void setText(const juce::String& text);

  MsgProc& engine_;
  SysExMessageQueue& queue_;
  TransferView* view_ = nullptr;
  TransferCallbacks callbacks_;
  Clock clock_;

  int32_t capacity_ = 0;
  int64_t startTime_ = 0;
  double done_ = 0;
  double progress_ = 0;
  bool dialogOpen_ = false;
  TransferPhase phase_ = TransferPhase::Idle;
  int32_t multiMode_ = 0;
  int32_t multiCount_ = 0;
  // The seconds-left estimate and the done count it was made for, kept from
  // one update to the next.
  int64_t estimate_ = 0;
  int estimateDone_ = -1;
  // What was outstanding at the last step, and when that last changed.
  int lastOutstanding_ = -1;
  int64_t lastArrival_ = 0;
  // The leave request a cancel or an abort sent, while it is outstanding.
  juce::Message::Ptr stopLeave_;

  MessageThreadCalls<TransferState> calls_;
  // After calls_, which its worker posts through: it is stopped first.
  RecoveryWait recovery_;
};

}  // namespace corvantide

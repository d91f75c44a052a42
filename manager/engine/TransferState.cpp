// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/engine/TransferState.h"

#include "manager/engine/MsgProc.h"
#include "manager/protocol/Requests.h"
#include "manager/wire/SysExMessageQueue.h"

namespace corvantide {

TransferState::TransferState(MsgProc& engine, SysExMessageQueue& queue, PostToMessageThread post)
    : engine_(engine),
      queue_(queue),
      clock_([] { return juce::Time::currentTimeMillis(); }),
      calls_(*this, std::move(post)) {}

TransferState::~TransferState() = default;

void TransferState::setView(TransferView* view) {
  view_ = view;
  if (view_ != nullptr && dialogOpen_) view_->open(kTransferTitle);
}

void TransferState::progressStep() {
  int total = 0;
  int patches = 0;
  int burns = 0;
  bool downloads = false;
  bool leaveOutstanding = false;
  for (const auto* list : {&engine_.pendingList(), &engine_.inFlightList()})
    for (const auto& m : *list) {
      // The leave request that ends a cancel or an abort is no work of the
      // user's: it neither opens the dialog nor keeps it open.
      if (m == stopLeave_) {
        leaveOutstanding = true;
        continue;
      }
      const int code = static_cast<const CommMessage&>(*m).code;
      ++total;
      if (code == REQ_GET_PATCH_CONTENT || code == REQ_DOWNLOAD_PATCH) ++patches;
      if (code == REQ_BURN_PATCH) ++burns;
      if (code == REQ_DOWNLOAD_PATCH) downloads = true;
    }
  if (!leaveOutstanding) stopLeave_ = nullptr;
  stateLogic(total, patches, burns, downloads);
}

void TransferState::stateLogic(int total, int patches, int burns, bool downloads) {
  const bool cancelling =
      dialogOpen_ ? phase_ == TransferPhase::CancelRequested : phase_ != TransferPhase::Idle;
  if (cancelling)
    cancelOrAbort(downloads);
  else
    normalProgress(total, patches, burns, downloads);
}

void TransferState::cancelOrAbort(bool downloads) {
  if (downloads && callbacks_.showStatusMessage) callbacks_.showStatusMessage(kCancelDownloadWarning);
  if (!recovery_.running()) {
    engine_.clear();
    queue_.ClearQueue();
    // After a communication error nothing reaches the unit: a leave request
    // would only wait in the queue and go out first on the next connection.
    // The recovery waits for the answer to this request: an earlier leave
    // answered while later keep-silence requests were already handed on
    // must not count.
    if (!queue_.errorLatched()) {
      engine_.forgetUnitAnswer();
      stopLeave_ = new ReqLeaveSlienceMsg();
      engine_.post(static_cast<CommMessage*>(stopLeave_.get()));
    }
  }
  const bool device = !callbacks_.deviceExists || callbacks_.deviceExists();
  if (phase_ == TransferPhase::CancelRequested) {
    setText(kRecoverText);
    if (device) {
      if (!recovery_.running()) {
        // The worker only waits; what is left is dropped on the message
        // thread, from the engine's lists and the queue together, so that
        // the two agree when the wait is over.
        recovery_.start([&engine = engine_] { return engine.unitAnswered(); },
                        [&calls = calls_] {
                          calls.post([](TransferState& state) {
                            state.dropWhatIsLeft();
                            if (state.callbacks_.onDisconnect) state.callbacks_.onDisconnect();
                          });
                        },
                        [&calls = calls_] {
                          calls.post([](TransferState& state) {
                            state.dropWhatIsLeft();
                            state.closeDialog();
                          });
                        });
      }
      return;
    }
  }
  queue_.ClearQueue();
  closeDialog();
  resetCounters();
}

void TransferState::dropWhatIsLeft() {
  engine_.clear();
  queue_.ClearQueue();
}

void TransferState::normalProgress(int total, int patches, int burns, bool downloads) {
  if (queue_.errorLatched()) {
    if (downloads && callbacks_.showStatusMessage) callbacks_.showStatusMessage(kCancelDownloadWarning);
    // The engine's lists and the queue agree: both are emptied.
    dropWhatIsLeft();
    return;
  }
  if (!dialogOpen_ && total > 0) openDialog(patches);
  update(patches, burns, total);
}

void TransferState::openDialog(int patches) {
  if (multiMode_ != 0) {
    if (patches == 2 * multiCount_)
      patches /= 2;
    else if (multiCount_ < patches)
      patches -= multiCount_;
  }
  capacity_ = patches;
  startTime_ = clock_();
  done_ = 0;
  progress_ = 0;
  dialogOpen_ = true;
  if (view_ != nullptr) view_->open(kTransferTitle);
}

void TransferState::update(int patches, int burns, int total) {
  if (multiMode_ != 0) {
    if (multiCount_ == capacity_)
      patches /= 2;
    else if (capacity_ - multiCount_ < patches)
      patches = capacity_ + (patches + multiCount_ - capacity_) / 2 - multiCount_;
  }
  if (patches > capacity_) {
    capacity_ = patches;
    startTime_ = clock_();
  }
  done_ = capacity_ - patches;
  const int done = static_cast<int>(done_);
  if (total != lastOutstanding_) {
    lastOutstanding_ = total;
    lastArrival_ = clock_();
  }
  const bool waiting = clock_() - lastArrival_ > kWaitingAfterMs;
  const int64_t perPatch = done > 0 ? (clock_() - startTime_) / done : 0;
  const bool known = capacity_ > 0;
  progress_ = known ? done_ / capacity_ : kIndeterminateProgress;
  if (view_ != nullptr && dialogOpen_) view_->setProgress(progress_, !known);

  if (view_ != nullptr && dialogOpen_ && view_->isModal()) {
    if (capacity_ != done) {
      if (done != estimateDone_) {
        estimate_ = (capacity_ - done) * perPatch / 1000;
        estimateDone_ = done;
      }
      setText("(" + juce::String(done) + " out of " + juce::String(capacity_) + " patches transferred)\r\n" +
              (waiting ? juce::String(kWaitingText) : juce::String(estimate_) + " seconds left..."));
    } else if (burns > 0) {
      setText(kFlashText);
      view_->setCancelVisible(false);
    } else if (total > 0) {
      setText(kRetrievingText);
      view_->setCancelVisible(false);
    }
    // With nothing left the dialog closes below: no text is worth showing.
  }
  // Nothing outstanding at all (the count of everything): the multi
  // counting above can leave a number that is not 0 even then.
  if (total == 0) closeDialog();
}

void TransferState::setText(const juce::String& text) {
  if (view_ != nullptr && dialogOpen_) view_->setText(text);
}

void TransferState::cancelPressed() {
  if (dialogOpen_) phase_ = TransferPhase::CancelRequested;
}

void TransferState::abort() {
  closeDialog();
  phase_ = TransferPhase::Abort;
}

void TransferState::fail(const juce::String& reason) {
  if (phase_ == TransferPhase::Abort) return;  // said once; the next step ends it
  if (callbacks_.showStatusMessage) callbacks_.showStatusMessage(reason);
  abort();
}

void TransferState::failLasting(const juce::String& reason) {
  if (phase_ == TransferPhase::Abort || !callbacks_.showProblem) return fail(reason);
  callbacks_.showProblem(reason);
  abort();
}

void TransferState::dismissDialog() {
  if (!dialogOpen_ || phase_ != TransferPhase::Idle) return;
  if (view_ != nullptr) view_->close();
  dialogOpen_ = false;
}

void TransferState::closeDialog() {
  if (dialogOpen_ && view_ != nullptr) view_->close();
  dialogOpen_ = false;
  phase_ = TransferPhase::Idle;
  multiMode_ = 0;
  multiCount_ = 0;
}

void TransferState::resetCounters() {
  lastOutstanding_ = -1;
  capacity_ = 0;
  done_ = 0;
  progress_ = 0;
}

void TransferState::addMultis(int count) {
  multiMode_ = 1;
  multiCount_ += count;
}

}  // namespace corvantide

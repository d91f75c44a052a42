// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The macOS-style update window's logic: it holds the package, counts the
// units, checks that the connected unit is the package's edition, and runs
// the update job once per component on a worker thread. The worker never
// touches the window: its labels, progress and errors reach the main thread
// as queued calls that do not wait. It draws nothing itself; everything the
// user sees goes through the view.
#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "engine/BulkLink.h"
#include "engine/EditionPrompt.h"
#include "engine/MainThreadQueue.h"
#include "engine/Report.h"
#include "engine/RunProgress.h"
#include "package/DatFile.h"
#include "updater_mac/MacUpdateView.h"

namespace corvantide {

class MacUpdateFlow {
 public:
  static constexpr const char* kApplicationName = "Corvantide Updater";

  // RefreshProgress: values of 0 or more are the bar's; these end a run.
  static constexpr int kAllDone = -1;
  static constexpr int kStopped = -2;

  struct Services {
    LinkFactory links;                // the macOS-style link, or the simulated unit
    std::function<int()> countUnits;  // Count units of the registry, made on first use
    JobClock clock = SystemClock;
    // The clock of the time left.
    RunProgress::Clock progressClock = RunProgress::SteadyNow;
    // Runs on the worker's thread after each call queued for the main
    // thread; a window schedules a drain of mainThread() with it. It must
    // stay callable until this logic is destroyed.
    std::function<void()> wakeWindow;
  };

  // How UpdateDevice ended on the main thread.
  enum class StartOutcome {
    Started,       // the worker runs
    CheckFailed,   // the link did not open or the handshake failed
    Incompatible,  // "Incompatible file! "
    ExitChosen,    // "Exit" at the edition question, or at the warning about a
                   // package without an edition
  };

  // What the main thread has shown since the last start.
  struct RunResults {
    std::optional<StartOutcome> start;  // none while the edition question waits
    bool finished = false;              // "Update finished.Please reboot the Corvantide."
    bool stopped = false;               // end code -2
    int errorAlerts = 0;                // "Update error. ..." alerts
    // "Update stopped without an error message ...": the run or the check
    // ended with neither the finished alert nor an error that ended it.
    bool stoppedSilently = false;
    // The run stopped right after an error alert, with no progress between
    // (a checksum error cured by a resend is followed by progress).
    bool stoppedByError = false;
  };

  // On the main thread.
  MacUpdateFlow(MacUpdateView& view, Services services);
  // Closes, then waits for the worker, which stops at its next transfer.
  ~MacUpdateFlow();
  MacUpdateFlow(const MacUpdateFlow&) = delete;
  MacUpdateFlow& operator=(const MacUpdateFlow&) = delete;

  // Start-up: InitButton, then InitText.
  void Launch();
  // Refresh and update off.
  void InitButton();
  // "Updater 2.1.0" in the version label.
  void InitText();

  // The three buttons. Each does nothing while its button is disabled or a
  // panel or question is open, and says so with false.
  // The open panel; the package is read when it closes.
  bool OpenDat();
  void RefreshDevice();
  // The check, the question when the unit names no edition, and the worker;
  // results().start says how it ended.
  bool UpdateDevice();

  // Main-thread methods; the worker queues them.
  void RefreshLabel(int index);
  void RefreshProgress(int value);
  void popupErrorMessage(const std::string& text);

  void ShowErrorMessage(const std::string& text);
  // The Exit/Continue question; answered tells which was chosen (a closed
  // alert is Exit).
  void askContinueOrExit(const std::string& text, std::function<void(PromptAnswer)> answered);
  // Open, refresh and update together.
  void SetButtonEnable(bool enabled);

  // The engine's sink, on the reporting thread: progress and errors are
  // queued for the main thread, everything else is dropped.
  void onSinkMessage(int type, const std::string& text);

  static constexpr const char* kStopQuestion =
      "An update is in progress. Stopping now leaves the Corvantide half-written; it stays in update mode "
      "and the update can be run again. Stop the update?";

  // The window asks to close (its close box, Escape, Ctrl+Q). Without a run
  // closeNow runs at once; during one the user is asked first ("Continue
  // updating", the default, or "Stop"), and on Stop closeNow runs with
  // stoppedRun true (the program then ends with a failure status). Refused
  // while the question is open.
  void requestClose(std::function<void(bool stoppedRun)> closeNow);

  // Quitting (which ends the program at once, also during an update): the
  // alerts' answers are ignored from now on, the worker's calls for the
  // main thread are dropped and its link stops, so it ends at its next
  // transfer. Nothing waits here.
  void close();

  // The queue the worker's calls wait in; the main thread drains it.
  MainThreadQueue& mainThread() { return mainThread_; }
  // The main thread's loop for a terminal or a test: runs queued calls until
  // the worker has ended and nothing is left.
  void runUntilIdle();

  bool updateRunning() const { return running_.load(); }
  bool buttonEnabled(MacButton button) const { return buttons_[static_cast<size_t>(button)]; }
  const DatFile& package() const { return package_; }
  int totalFileNum() const { return totalFileNum_.load(); }
  RunResults results() const { return results_; }

 private:
  void ThreadUpdate();
  void panelClosed(const std::optional<std::string>& chosen);
  void checkUnit();
  // A package without an edition: the unit cannot be checked, so the user
  // is warned first, with Exit as the default.
  void confirmUncheckedUnit();
  // Up to four identification exchanges: the unit's edition (none: it named
  // none four times), or nothing when the check failed. Its engine is gone
  // before anything follows from the answer.
  std::optional<int> identifyUnit();
  void startWorker();
  // The alert of a run or check that ended without a word.
  void showStopped(const std::string& text);
  void enable(MacButton button, bool enabled);
  void waitForWorker();
  MessageSink sink() {
    return [this](int type, const std::string& text) { onSinkMessage(type, text); };
  }

  MacUpdateView& view_;
  Services services_;
  MainThreadQueue mainThread_;
  LinkFactory links_;
  DatFile package_;
  bool asking_ = false;  // the open panel or the question is open
  bool askingToStop_ = false;
  // The worker writes it, the main thread's RefreshLabel reads it.
  std::atomic<int> totalFileNum_{0};
  std::array<bool, 3> buttons_ = {true, true, true};
  RunResults results_;
  bool errorStanding_ = false;  // main thread: no progress since the last error alert
  std::string lastFailure_;     // main thread: the last error or stop, for the status line
  // The reporting thread's own view of the same, and what was said last (the
  // main thread's during the check, the worker's during a run).
  bool errorReported_ = false;
  bool passedOver_ = false;  // a controller was passed over and the package lacks its variant
  std::string lastSaid_;
  std::atomic<bool> running_{false};
  // The worker's: the component under way (from 0) and the whole run.
  int componentIndex_ = 0;
  RunProgress runProgress_;
  std::thread worker_;
};

}  // namespace corvantide

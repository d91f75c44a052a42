// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The update window's logic: it holds the package, selects and reads it,
// checks that the connected unit is the edition the package is for, runs the
// update worker on its own thread, and turns the worker's reports into the
// progress bar, the component counter, the log, the note and message boxes.
// It draws nothing itself; everything the user sees goes through the view,
// on the window's thread: the worker's calls are posted there.
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/BulkLink.h"
#include "engine/MainThreadQueue.h"
#include "engine/Report.h"
#include "engine/RunProgress.h"
#include "package/DatFile.h"
#include "updater_win/UpdateWindowView.h"

namespace corvantide {

// What the start flow ended with.
enum class StartOutcome {
  Started,       // the worker runs
  NoFile,        // no components: "No file selected."
  CheckFailed,   // three attempts failed; each reported through the sink
  LinkFailed,    // the driver link failed during the check (reported as an error)
  ExitChosen,    // "Exit" at the edition prompt
  Incompatible,  // "Incompatible file! "
};

// The results the window's thread has handled since the last start.
struct RunResults {
  std::optional<StartOutcome> start;  // none while the edition prompt waits
  bool finished = false;              // "Update finished. ..." shown
  int errorBoxes = 0;                 // "Update error. ..." boxes shown
  // "Update stopped without an error message ..." shown: the run or the
  // check ended with neither the finished box nor an error that ended it.
  bool stoppedSilently = false;
  // The last report was an error that no progress followed, so it is what
  // ended the run; a checksum error cured by a resend is followed by the
  // resend's progress.
  bool stoppedByError = false;
};

class UpdateWindowLogic {
 public:
  // The note for a controller passed over: "Sub board matched failed, pass."
  // or "Keyboard matched failed, pass.".
  static std::string noteText(int targetId);

  struct Services {
    // The links of every session, given the function through which a link
    // shows a message box; the link calls it on its own thread and goes on
    // once the box is closed.
    std::function<LinkFactory(Alert linkAlert)> makeLinks;
    std::function<void(const std::string& text)> log;  // AppendToLog in the program
    std::function<void(int milliseconds)> sleep;       // the pause before the note is hidden
    JobClock clock = SystemClock;
    // The clock of the time left.
    RunProgress::Clock progressClock = RunProgress::SteadyNow;
    // Runs on the worker's thread after each call posted for the window's
    // thread; a window schedules a drain of mainThread() with it. It must
    // stay callable until this logic is destroyed.
    std::function<void()> wakeWindow;
  };

  // On the window's thread.
  UpdateWindowLogic(UpdateWindowView& view, Services services);
  // Closes, then waits for the worker, which stops at its next transfer.
  ~UpdateWindowLogic();
  UpdateWindowLogic(const UpdateWindowLogic&) = delete;
  UpdateWindowLogic& operator=(const UpdateWindowLogic&) = delete;

  // Start-up: version label, start disabled.
  void initialise();
  // "Corvantide Updater Version 2.1.0", for the About box.
  static std::string aboutText();

  // "SELECT DAT FILE": shows the file dialog; the package is read when it
  // closes. False when refused (a run or a question is under way).
  bool onSelectFile();
  // "START UPDATE": the check, the edition prompt when the unit names no
  // edition, and the worker; results().start says how it ended. False when
  // refused (a run or a question is under way).
  bool onStartUpdate();
  // "Details...": what the package holds, in a box. False without a package.
  bool onShowDetails();
  // A posted window message, on the window's thread.
  void onWindowMessage(int message, int wParam);

  // The worker's sink (also used by the compatibility check).
  void onSinkMessage(int type, const std::string& text);

  inline static constexpr std::string_view kStopQuestion =
      "An update is in progress. Stopping now leaves the Corvantide half-written; it stays in update mode "
      "and the update can be run again. Stop the update?";

  // The window asks to close (Escape, the close box, Ctrl+Q). Without a run
  // closeNow runs at once; during one the user is asked first, and on Stop
  // the stop is logged and closeNow runs with stoppedRun true (the program
  // then ends with a failure status). Refused while the question is open.
  void requestClose(std::function<void(bool stoppedRun)> closeNow);

  // The window is closing (Escape, the close box), which ends the program at
  // once: the boxes' answers are ignored from now on, a worker waiting for a
  // link's box goes on, the worker's calls for the window are dropped and
  // its links stop, so it ends at its next transfer. Nothing waits here.
  void close();

  // The window's thread's queue: a window drains it when woken.
  MainThreadQueue& mainThread() { return mainThread_; }
  // The window's thread's loop for a terminal or a test: runs the posted
  // calls until the worker has ended and nothing is left.
  void runUntilIdle();

  bool updateRunning() const { return running_.load(); }
  // A package was read by the last selection, and start is enabled.
  bool packageLoaded() const { return packageLoaded_; }
  RunResults results() const {
    RunResults results = results_;
    results.stoppedByError = !results.finished && errorStanding_;
    return results;
  }
  const DatFile& package() const { return package_; }

 private:
  void fileChosen(const std::optional<std::string>& chosen);
  // Checks the unit's edition against the package's, then goes on to the
  // worker, asks first, or ends the start.
  void checkUnit();
  // The check's exchange with the unit: its edition (none: it named none),
  // or nothing when the check failed and ended the start. Its engine is gone
  // before anything follows from the answer.
  std::optional<int> identifyUnit();
  // A package without an edition: the unit cannot be checked, so the user
  // is warned first, with Exit as the default.
  void confirmUncheckedUnit();
  void startWorker();
  // On the worker's thread: the bar and the counter of the component under
  // way, and the run's progress beside them.
  void showProgress(int percent);
  void endStart(StartOutcome outcome) { results_.start = outcome; }
  // A box whose answer nobody waits for.
  void message(const std::string& text, bool errorColour = false) {
    view_.ShowMessageBox(text, errorColour, false, {});
  }
  // A link's box, from any thread.
  void linkAlert(const std::string& text);
  void waitForWorker();
  // A log entry: the text after the local time.
  std::string stamped(const std::string& text) const;
  void logEntry(const std::string& text) const {
    if (services_.log) services_.log(stamped(text));
  }
  // The box of a run or check that ended without a word; text from
  // stoppedText(), made on the reporting thread.
  void showStopped(const std::string& text);
  // On the reporting thread: the component under way (none during the check).
  std::string stoppedText(bool checking) const;
  int currentTarget() const;

  UpdateWindowView& view_;
  Services services_;
  MainThreadQueue mainThread_;
  LinkFactory links_;
  DatFile package_;
  bool packageLoaded_ = false;
  bool asking_ = false;  // the file dialog or the edition prompt is open
  bool askingToStop_ = false;
  RunResults results_;
  // Written before the worker starts and by the worker's thread only.
  int componentIndex_ = 0;
  int componentCount_ = 0;
  // The component the bar and the counter show; a new one's 0 % waits for
  // its data, so that the bar does not drop while nothing moves yet.
  int shownIndex_ = -1;
  bool startPending_ = false;
  RunProgress runProgress_;
  std::atomic<bool> running_{false};
  std::atomic<bool> errorStanding_{false};  // no progress since the last error report
  // Written and read on the reporting thread only (the window's during the
  // check, the worker's during a run).
  std::string lastSaid_;
  bool passedOver_ = false;  // a controller was passed over and the package lacks its variant
  std::thread worker_;
};

}  // namespace corvantide

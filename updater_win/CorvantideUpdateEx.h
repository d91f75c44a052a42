#pragma once
// The update window's logic: it holds the package, selects and reads it,
// checks that the connected unit is the edition the package is for, runs the
// update worker on its own thread, and turns the worker's reports into the
// progress bar, the component counter, the log, the note and message boxes.
// It draws nothing itself; everything the user sees goes through the view.
#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/BulkLink.h"
#include "engine/Report.h"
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
  Busy,          // a run is still going
};

// The results the window's thread has handled since the last start.
struct RunResults {
  bool finished = false;  // "Update finished. ..." shown
  int errorBoxes = 0;     // "Update error. ..." boxes shown
  // The last report was an error that no progress followed, so it is what
  // ended the run; a checksum error cured by a resend is followed by the
  // resend's progress.
  bool stoppedByError = false;
};

class CorvantideUpdateEx {
 public:
  inline static constexpr std::string_view kNoteText = "Sub board matched failed, pass.";

  struct Services {
    LinkFactory links;
    std::function<void(const std::string& text)> log;  // AppendToLog in the program
    std::function<void(int milliseconds)> sleep;       // the pause before the note is hidden
    JobClock clock = SystemClock;
  };

  CorvantideUpdateEx(UpdateWindowView& view, Services services);
  // Waits for a running worker.
  ~CorvantideUpdateEx();
  CorvantideUpdateEx(const CorvantideUpdateEx&) = delete;
  CorvantideUpdateEx& operator=(const CorvantideUpdateEx&) = delete;

  // Start-up: version label, start disabled.
  void initialise();
  // "Corvantide Updater Version 2.1.0", for the About box.
  static std::string aboutText();

  // "SELECT DAT FILE": true when a package was read.
  bool onSelectFile();
  // "START UPDATE".
  StartOutcome onStartUpdate();
  // A posted window message, on the window's thread.
  void onWindowMessage(int message, int wParam);

  // The worker's sink (also used by the compatibility check).
  void onSinkMessage(int type, const std::string& text);

  bool updateRunning() const { return running_.load(); }
  void waitForWorker();
  RunResults results() const {
    RunResults results = results_;
    results.stoppedByError = !results.finished && errorStanding_;
    return results;
  }
  const DatFile& package() const { return package_; }

 private:
  // Checks the unit's edition against the package's; Started means go on.
  StartOutcome checkUnit();
  void message(const std::string& text, bool errorColour = false) {
    view_.ShowMessageBox(text, errorColour, false);
  }

  UpdateWindowView& view_;
  Services services_;
  DatFile package_;
  RunResults results_;
  // Written before the worker starts and by the worker's thread only.
  int componentIndex_ = 0;
  int componentCount_ = 0;
  std::atomic<bool> running_{false};
  std::atomic<bool> errorStanding_{false};  // no progress since the last error report
  std::thread worker_;
};

}  // namespace corvantide

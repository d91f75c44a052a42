// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_mac/MacUpdateFlow.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/StopReport.h"
#include "engine/StoppableLink.h"
#include "engine/UpdateJob.h"
#include "engine/UpdateWorker.h"
#include "files/PathForDisplay.h"
#include "files/RegularFile.h"
#include "package/ComponentTable.h"
#include "package/Edition.h"
#include "package/PackageReader.h"
#include "program/ProgramOptions.h"

namespace corvantide {
namespace {

// A path in an alert: longer ones lose the middle of their folders, so that
// the alert keeps a normal size and the file name is whole.
constexpr size_t kAlertPathCharacters = 160;

// Answers without identity before the question is asked.
constexpr int kCheckAttempts = 4;

// Formats an index and a count as a label, e.g. Fraction(2, 5) gives "2/5".
std::string Fraction(int index, int count) {
  char text[32];
  std::snprintf(text, sizeof text, "%d/%d", index, count);
  return text;
}

}  // namespace

// The links are wrapped with a stop test that reads mainThread_.closed() on each call, so once
// close() has run, a worker's transfers end.
MacUpdateFlow::MacUpdateFlow(MacUpdateView& view, Services services)
    : view_(view),
      services_(std::move(services)),
      mainThread_(services_.wakeWindow),
      links_(StoppableLinks(services_.links, [this] { return mainThread_.closed(); })) {}

// Closes first, so the worker can no longer reach the main thread, and only then joins it.
MacUpdateFlow::~MacUpdateFlow() {
  close();
  waitForWorker();
}

void MacUpdateFlow::close() {
  mainThread_.close();
}

// A second request while the question is open does nothing. With no run, the window closes at once
// as a normal close. "Stop" is button 1, after "Continue updating".
void MacUpdateFlow::requestClose(std::function<void(bool stoppedRun)> closeNow) {
  if (askingToStop_) return;
  if (!running_) return closeNow(false);
  askingToStop_ = true;
  constexpr int kStopButton = 1;
  view_.runAlert({kApplicationName, kStopQuestion, "", AlertStyle::Warning, {"Continue updating", "Stop"}},
                 mainThread_.guard([this, closeNow = std::move(closeNow)](int button) {
                   askingToStop_ = false;
                   // The run may have ended while the question was open.
                   if (button == kStopButton) closeNow(running_.load());
                 }));
}

// Only once the worker has ended or can no longer reach the main thread.
void MacUpdateFlow::waitForWorker() {
  // The joinable check lets the destructor, UpdateDevice and runUntilIdle all call this, in any
  // order and repeatedly.
  if (worker_.joinable()) worker_.join();
}

void MacUpdateFlow::Launch() {
  InitButton();
  InitText();
}

// Only Refresh and Update are turned off; Open keeps its state, so a package can always be chosen.
void MacUpdateFlow::InitButton() {
  enable(MacButton::Refresh, false);
  enable(MacButton::Update, false);
}

void MacUpdateFlow::InitText() {
  view_.setVersionLabel("Updater " + std::string(ProjectVersion()));
}

// buttons_ mirrors what the view was told, and the entry points check it through buttonEnabled
// before acting.
void MacUpdateFlow::enable(MacButton button, bool enabled) {
  buttons_[static_cast<size_t>(button)] = enabled;
  view_.enableButton(button, enabled);
}

void MacUpdateFlow::SetButtonEnable(bool enabled) {
  enable(MacButton::Open, enabled);
  enable(MacButton::Refresh, enabled);
  enable(MacButton::Update, enabled);
}

// Returns false when Open is off or another question is pending. asking_ blocks the other entry
// points until the panel answers.
bool MacUpdateFlow::OpenDat() {
  if (!buttonEnabled(MacButton::Open) || asking_) return false;
  asking_ = true;
  view_.runOpenPanel({"Open File", "Open the update file", {"dat"}, false, false},
                     mainThread_.guard([this](std::optional<std::string> chosen) {
                       asking_ = false;
                       panelClosed(chosen);
                     }));
  return true;
}

// A cancelled panel changes nothing. The path is shown before reading, so a bad file still shows
// its name beside the error.
void MacUpdateFlow::panelClosed(const std::optional<std::string>& chosen) {
  if (!chosen) return;
  view_.setPath(*chosen);

  package_ = DatFile{};
  package_.m_name = *chosen;
  // The reader's own refusals are message boxes with an OK button.
  const Alert readerMessage = [this](const std::string& text) {
    view_.runAlert({kApplicationName, text, "", AlertStyle::Warning, {}}, {});
  };
  std::ifstream file;
  std::string notOpened;
  const int result =
      OpenRegularFile(package_.m_name, file, notOpened)
          ? ReadPackage(file, package_.files_info, &package_.m_product, readerMessage, kMacComponentTable)
          : kPackageInvalid;
  // A file that cannot be opened counts as kPackageInvalid. The stored package is cleared and
  // Update turned off, so a stale package cannot start.
  if (result < 0) {
    ShowErrorMessage("File can't open: " + ShortenedPath(package_.m_name, kAlertPathCharacters) + ".");
    package_.files_info.clear();
    package_.m_product = kEditionNone;
    view_.clearPackageDetails();
    InitButton();
    return;
  }
  // A package that names no edition gets one from its file name. If that too gives none,
  // UpdateDevice later asks the user instead of checking the unit.
  if (package_.m_product == kEditionNone) package_.m_product = EditionFromFileName(package_.m_name);
  view_.showPackageDetails(DescribePackage(package_, kMacComponentTable));
  view_.setOverallProgress("");

  view_.setProgress(0);
  view_.setComponentLabel(Fraction(0, static_cast<int>(package_.files_info.size())));
  view_.setStatus("Ready,Please Push Start button");
  // Refresh is enabled before the call, because RefreshDevice returns early while Refresh is off;
  // that call is what enables Update.
  enable(MacButton::Refresh, true);
  RefreshDevice();
}

void MacUpdateFlow::RefreshDevice() {
  if (!buttonEnabled(MacButton::Refresh) || asking_) return;
  // The count is not shown: a start without a unit tells the user itself.
  if (services_.countUnits) services_.countUnits();
  enable(MacButton::Update, true);
}

bool MacUpdateFlow::UpdateDevice() {
  if (!buttonEnabled(MacButton::Update) || asking_) return false;
  // Joins a finished run's thread before worker_ is assigned again. Assigning a new thread to a
  // joinable std::thread calls std::terminate.
  waitForWorker();  // a finished run's thread
  results_ = {};
  errorStanding_ = false;
  errorReported_ = false;
  passedOver_ = false;
  lastSaid_.clear();
  view_.setProgress(0);
  SessionState::instance().unitWithoutIdentity = false;

  if (package_.m_product != kEditionNone) {
    checkUnit();
  } else {
    confirmUncheckedUnit();
  }
  return true;
}

void MacUpdateFlow::confirmUncheckedUnit() {
  asking_ = true;
  askContinueOrExit(NoEditionWarning(), [this](PromptAnswer answer) {
    asking_ = false;
    if (answer == PromptAnswer::Exit) {
      results_.start = StartOutcome::ExitChosen;
      return;
    }
    startWorker();
  });
}

// Makes up to kCheckAttempts tries. A failed check returns nullopt at once, with a stop alert
// unless the sink already showed an error. Answers without identity are retried, and after four of
// them the result is kEditionNone. Bye is sent after every attempt.
std::optional<int> MacUpdateFlow::identifyUnit() {
  UpdateEngine engine(links_, EngineProfile::MacOS);
  for (int attempt = 0; attempt < kCheckAttempts; ++attempt) {
    int identity = kEditionNone;
    const int failed = CheckUnit(engine, kTargetMainBoard, sink(), &identity, services_.clock);
    engine.Bye(kTargetMainBoard);
    // A link that did not open has said so through the sink; a failed
    // handshake says nothing itself.
    if (failed) {
      if (!errorReported_) showStopped(StoppedText(-1, 0, {}, kTargetMainBoard, false, lastSaid_));
      return std::nullopt;
    }
    if (identity != kEditionNone) return identity;
  }
  return kEditionNone;
}

// There are four outcomes: a check failure, no identity (ask the user), an edition that differs
// from the package's (refuse), or a match (start).
void MacUpdateFlow::checkUnit() {
  const std::optional<int> identity = identifyUnit();
  if (!identity) {
    results_.start = StartOutcome::CheckFailed;
  } else if (*identity == kEditionNone) {
    SessionState::instance().unitWithoutIdentity = true;
    asking_ = true;
    askContinueOrExit(EditionPrompt(package_.m_product), [this](PromptAnswer answer) {
      asking_ = false;
      if (answer == PromptAnswer::Exit) {
        results_.start = StartOutcome::ExitChosen;
        return;
      }
      startWorker();
    });
  } else if (*identity != package_.m_product) {
    ShowErrorMessage("Incompatible file! ");
    results_.start = StartOutcome::Incompatible;
  } else {
    startWorker();
  }
}

// Buttons go off and running_ is set before the thread exists, so requestClose sees the run from
// the first moment. The worker clears running_ only after ThreadUpdate returns.
void MacUpdateFlow::startWorker() {
  SetButtonEnable(false);
  std::vector<int64_t> sizes;
  for (const FileChunk_t& component : package_.files_info) sizes.push_back(component.length);
  runProgress_ = RunProgress(std::move(sizes), services_.progressClock);
  componentIndex_ = 0;
  view_.setOverallProgress(runProgress_.text());
  running_ = true;
  worker_ = std::thread([this] {
    ThreadUpdate();
    running_ = false;
  });
  results_.start = StartOutcome::Started;
}

// The worker: the package and the table stay as they are while it runs,
// since the open button is disabled until its end code is handled.
void MacUpdateFlow::ThreadUpdate() {
  const ChunkList& components = package_.files_info;
  BeginUpdateRun(components, kMacComponentTable);
  const int count = static_cast<int>(components.size());
  // totalFileNum_ is set before the first RefreshLabel is posted. The label counts from 1, while
  // componentIndex_ counts from 0 for RunProgress.
  totalFileNum_ = count;
  for (int i = 1; i <= count; ++i) {
    mainThread_.post([this, i] { RefreshLabel(i); });
    componentIndex_ = i - 1;
    const FileChunk_t& component = components[static_cast<size_t>(i - 1)];
    const ResolvedTarget target = ResolveTarget(component.name, kMacComponentTable);
    UpdateEngine engine(links_, EngineProfile::MacOS);
    if (BurnComponent(engine, target.flashAddress, component.data.get(), component.length, sink(),
                      target.targetId, services_.clock) != 0) {
      // The alert first: the status line then says how the run ended.
      if (!errorReported_) {
        const std::string text =
            StoppedText(i - 1, count, component.name, target.targetId, passedOver_, lastSaid_);
        mainThread_.post([this, text] { showStopped(text); });
      }
      // The byte text is taken on the worker at the moment of failure, not when the main thread
      // runs the task.
      mainThread_.post([this, text = runProgress_.bytesText() + ", stopped"] {
        view_.setOverallProgress(text);
        RefreshProgress(kStopped);
      });
      return;
    }
  }
  mainThread_.post([this, text = runProgress_.bytesText()] {
    view_.setOverallProgress(text);
    RefreshProgress(kAllDone);
  });
}

// On the reporting thread: the worker's, or the main thread's during the
// check. Nothing at all once the window has closed.
void MacUpdateFlow::onSinkMessage(int type, const std::string& text) {
  if (mainThread_.closed()) return;
  // Progress text is a number read by atoi, e.g. "42" gives 42. Progress clears errorReported_, so
  // a failure after the run went on gets its own stop alert.
  if (type == MSG_PROGRESS) {
    errorReported_ = false;
    const int value = std::atoi(text.c_str());
    // The check reports no progress: only the worker comes here.
    runProgress_.update(componentIndex_, value);
    mainThread_.post([this, value, overall = runProgress_.text()] {
      RefreshProgress(value);
      view_.setOverallProgress(overall);
    });
    return;
  }
  // Every other message is kept as lastSaid_ for the stop text. An error marks errorReported_, so
  // the worker does not show a second stop alert. A note sets passedOver_, which StoppedText
  // receives.
  lastSaid_ = SaidText(text, false);
  if (type == MSG_ERROR) {
    errorReported_ = true;
    mainThread_.post([this, text] { popupErrorMessage(text); });
  } else if (type == MSG_SHOW_NOTE) {
    passedOver_ = true;
  }
}

void MacUpdateFlow::showStopped(const std::string& text) {
  results_.stoppedSilently = true;
  lastFailure_ = text;
  ShowErrorMessage(text);
}

void MacUpdateFlow::RefreshLabel(int index) {
  view_.setProcessLabel(Fraction(index, totalFileNum_));
}

// Any value of 0 or more is a percentage, so the end codes are reached only when negative. A
// percentage clears errorStanding_, so stoppedByError is set only when an error alert was the last
// thing before the stop.
void MacUpdateFlow::RefreshProgress(int value) {
  if (value >= 0) {
    errorStanding_ = false;
    view_.setProgress(value);
  } else if (value == kAllDone) {
    view_.setProgress(100);
    view_.setStatus("Update finished.");
    results_.finished = true;
    // The buttons come back when the alert is closed, as after a modal one.
    view_.runAlert({kApplicationName,
                    "Information",
                    "Update finished.Please reboot the Corvantide.",
                    AlertStyle::Informational,
                    {}},
                   mainThread_.guard([this](int) { SetButtonEnable(true); }));
  } else if (value == kStopped) {
    results_.stopped = true;
    results_.stoppedByError = errorStanding_;
    view_.setStatus("Update failed: " + lastFailure_);
    SetButtonEnable(true);
  }
}

// The count and errorStanding_ are what RefreshProgress reports when the run then stops.
void MacUpdateFlow::popupErrorMessage(const std::string& text) {
  ++results_.errorAlerts;
  errorStanding_ = true;
  lastFailure_ = text;
  ShowErrorMessage("Update error. " + text);
}

void MacUpdateFlow::ShowErrorMessage(const std::string& text) {
  view_.runAlert({kApplicationName, "Error", text, AlertStyle::Warning, {}}, {});
}

// "Continue" is button 1. Any other answer, including "Exit", is treated as Exit.
void MacUpdateFlow::askContinueOrExit(const std::string& text, std::function<void(PromptAnswer)> answered) {
  constexpr int kContinueButton = 1;
  view_.runAlert({kApplicationName, text, "", AlertStyle::Warning, {"Exit", "Continue"}},
                 mainThread_.guard([answered = std::move(answered)](int button) {
                   answered(button == kContinueButton ? PromptAnswer::Continue : PromptAnswer::Exit);
                 }));
}

// Runs main-thread tasks while the worker runs, joins it, then drains the tasks it posted last,
// such as kAllDone or kStopped.
void MacUpdateFlow::runUntilIdle() {
  mainThread_.runWhile([this] { return running_.load(); });
  waitForWorker();
  mainThread_.drain();
}

}  // namespace corvantide

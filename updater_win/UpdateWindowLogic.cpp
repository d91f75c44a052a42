// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_win/UpdateWindowLogic.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/EditionPrompt.h"
#include "engine/StopReport.h"
#include "engine/StoppableLink.h"
#include "engine/UpdateJob.h"
#include "engine/UpdateWorker.h"
#include "engine/UsbLinkFailure.h"
#include "files/RegularFile.h"
#include "package/Edition.h"
#include "package/PackageReader.h"
#include "program/ProgramOptions.h"
#include "updater_win/LastError.h"
#include "updater_win/UpdaterInfo.h"

namespace corvantide {
namespace {

// Handshake attempts before the check ends with CheckFailed.
constexpr int kCheckAttempts = 3;
// Milliseconds the reporting thread sleeps on MSG_HIDE_NOTE before the note is hidden.
constexpr int kNoteHideDelayMs = 2000;

// Fills a printf format with up to two strings; snprintf cuts output past 127 characters.
std::string Format(const char* format, const char* a, const char* b = "") {
  char text[128];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// The 1-based counter text: Counter(3, 5) gives "3/5".
std::string Counter(int index, int count) {
  char text[32];
  std::snprintf(text, sizeof text, "%d/%d", index, count);
  return text;
}

}  // namespace

// mainThread_ is built from services_.wakeWindow, which works because services_ is declared, and
// so initialised, before mainThread_. Links are wrapped so that every link stops once the queue is
// closed. Without makeLinks a default LinkFactory is used.
UpdateWindowLogic::UpdateWindowLogic(UpdateWindowView& view, Services services)
    : view_(view), services_(std::move(services)), mainThread_(services_.wakeWindow) {
  const Alert alert = [this](const std::string& text) { linkAlert(text); };
  LinkFactory links = services_.makeLinks ? services_.makeLinks(alert) : LinkFactory();
  links_ = StoppableLinks(std::move(links), [this] { return mainThread_.closed(); });
}

// close() comes first so the links stop and the worker ends at its next transfer; the join then
// does not wait out a whole run.
UpdateWindowLogic::~UpdateWindowLogic() {
  close();
  waitForWorker();
}

void UpdateWindowLogic::close() {
  mainThread_.close();
}

// With no run, closeNow runs at once with false. During a run the stop question is shown, and a
// second request while it is open is ignored. The answer goes through guard, so it is dropped once
// the window has closed.
void UpdateWindowLogic::requestClose(std::function<void(bool stoppedRun)> closeNow) {
  if (askingToStop_) return;
  if (!running_) return closeNow(false);
  askingToStop_ = true;
  view_.askToStop(std::string(kStopQuestion),
                  mainThread_.guard([this, closeNow = std::move(closeNow)](bool stop) {
                    askingToStop_ = false;
                    if (!stop) return;
                    // The run may have ended while the question was open.
                    const bool stopped = running_.load();
                    if (stopped) logEntry("Update stopped by the user; the unit is half-written.");
                    closeNow(stopped);
                  }));
}

// Sends the text through a Reporter whose sink keeps the formatted entry, so log entries carry the
// same time stamp as the engine's reports.
std::string UpdateWindowLogic::stamped(const std::string& text) const {
  std::string entry;
  Reporter([&entry](int, const std::string& stamped) { entry = stamped; }, EngineProfile::Windows,
           services_.clock)
      .Report(MSG_INFO, "%s", text.c_str());
  return entry;
}

// Only once the worker has ended or cannot wait for the window any more.
void UpdateWindowLogic::waitForWorker() {
  if (worker_.joinable()) worker_.join();
}

// For a loop with no window: runs posted calls while the worker runs, joins it, then drains what
// it posted last.
void UpdateWindowLogic::runUntilIdle() {
  mainThread_.runWhile([this] { return running_.load(); });
  waitForWorker();
  mainThread_.drain();
}

// The link waits, as under a modal box, until the box is closed; on the
// window's thread (the check) the box only queues, since that thread shows
// it.
void UpdateWindowLogic::linkAlert(const std::string& text) {
  // The link's thread waits in postAndWait until done is called, which happens only when the box's
  // answer arrives.
  mainThread_.postAndWait([this, text](MainThreadQueue::Done done) {
    view_.ShowMessageBox(text, false, false, [done](PromptAnswer) { done(); });
  });
}

std::string UpdateWindowLogic::aboutText() {
  return Format("%s Version %s", kApplicationName, std::string(ProjectVersion()).c_str());
}

// Details stays disabled, like start, until a package is loaded.
void UpdateWindowLogic::initialise() {
  view_.setVersionLabel("Updater " + std::string(ProjectVersion()));
  view_.enableButton(WindowButton::StartUpdate, false);
  view_.enableButton(WindowButton::Details, false);
}

bool UpdateWindowLogic::onShowDetails() {
  if (!packageLoaded_) return false;
  view_.showPackageDetails(DescribePackage(package_));
  return true;
}

// asking_ is set before the dialog shows, so further clicks and starts are refused until the
// guarded callback clears it. True means only that the dialog was opened.
bool UpdateWindowLogic::onSelectFile() {
  if (running_ || asking_) return false;
  asking_ = true;
  view_.showOpenFileDialog({"Open", {{"Data file(*.dat)", "*.dat"}, {"all file(*.*)", "*.*"}}, true, 260},
                           mainThread_.guard([this](std::optional<std::string> chosen) {
                             asking_ = false;
                             fileChosen(chosen);
                           }));
  return true;
}

// The previous package is cleared before reading, so a failed read cannot leave an earlier one
// startable. refuse also resets packageLoaded_ and both buttons.
void UpdateWindowLogic::fileChosen(const std::optional<std::string>& chosen) {
  if (!chosen) {
    message("No file selected.");
    return;
  }
  std::error_code error;
  package_.m_name = std::filesystem::exists(*chosen, error) ? *chosen : std::string();
  package_.files_info.clear();
  package_.m_product = kEditionNone;

  // A failed selection leaves nothing to start, whatever was loaded before.
  auto refuse = [this] {
    package_.files_info.clear();
    packageLoaded_ = false;
    view_.enableButton(WindowButton::StartUpdate, false);
    view_.enableButton(WindowButton::Details, false);
    message("Invalid file!");
  };
  std::ifstream file;
  std::string notOpened;
  if (package_.m_name.empty() || !OpenRegularFile(package_.m_name, file, notOpened)) return refuse();
  const Alert readerMessage = [this](const std::string& text) { message(text); };
  // A negative result is a failed read; the reader's own messages become boxes.
  if (ReadPackage(file, package_.files_info, &package_.m_product, readerMessage) < 0) return refuse();
  // Falls back on the file name. kEditionNone after this means the unit cannot be checked, and
  // confirmUncheckedUnit asks first.
  if (package_.m_product == kEditionNone) package_.m_product = EditionFromFileName(package_.m_name);

  packageLoaded_ = true;
  view_.enableButton(WindowButton::StartUpdate, true);
  view_.enableButton(WindowButton::Details, true);
  view_.setPath(package_.m_name);
  view_.setProgress(0);
  view_.setOverallProgress("");
}

// Refused during a run or while a dialog or prompt is open. A finished run's thread is joined
// before worker_ is reused. Per-run state is reset before the check because the check's reports
// already pass through onSinkMessage.
bool UpdateWindowLogic::onStartUpdate() {
  if (running_ || asking_) return false;
  waitForWorker();  // a finished run's thread
  results_ = {};
  errorStanding_ = false;
  lastSaid_.clear();
  passedOver_ = false;
  view_.setProgress(0);
  view_.hideNote();
  SessionState& state = SessionState::instance();
  state.subBoardIsGd32 = false;
  state.keyboardIsGd32 = false;
  state.unitWithoutIdentity = false;
  // Nothing is logged before a run starts: a refused package leaves no log.
  logEntry("Package: " + package_.m_name);

  if (package_.m_product != kEditionNone) {
    checkUnit();
  } else {
    confirmUncheckedUnit();
  }
  return true;
}

void UpdateWindowLogic::confirmUncheckedUnit() {
  asking_ = true;
  // The answer arrives later on the window's thread; both the warning and the choice are logged
  // before the start ends or the worker begins.
  view_.ShowMessageBox(NoEditionWarning(), true, true, mainThread_.guard([this](PromptAnswer answer) {
    asking_ = false;
    logEntry(std::string(NoEditionWarning()) + (answer == PromptAnswer::Exit ? " Exit" : " Continue"));
    if (answer == PromptAnswer::Exit) return endStart(StartOutcome::ExitChosen);
    startWorker();
  }));
}

// Runs on the window's thread, so calls posted by its reports queue until the window drains them.
// The engine lives only inside this function.
std::optional<int> UpdateWindowLogic::identifyUnit() {
  const MessageSink sink = [this](int type, const std::string& text) { onSinkMessage(type, text); };
  UpdateEngine engine(links_, EngineProfile::Windows);
  int identity = 0;
  bool answered = false;
  // The check runs on the window's thread, where nothing else would catch a
  // driver-link failure: it ends the check the way it ends a run, with its
  // error report and no update.
  try {
    for (int attempt = 0; attempt < kCheckAttempts && !answered; ++attempt) {
      answered = CheckUnit(engine, kTargetMainBoard, sink, &identity, services_.clock) == 0;
    }
    engine.Bye(kTargetMainBoard);
  } catch (const UsbLinkFailure& failure) {
    Reporter(sink, EngineProfile::Windows, services_.clock)
        .Report(MSG_ERROR, "%s", LinkFailureMessage(failure.code()));
    endStart(StartOutcome::LinkFailed);
    return std::nullopt;
  }
  if (!answered) {
    // A failed handshake says nothing itself.
    if (!errorStanding_) {
      logEntry(stoppedText(true));
      showStopped(stoppedText(true));
    }
    endStart(StartOutcome::CheckFailed);
    return std::nullopt;
  }
  return identity;
}

void UpdateWindowLogic::checkUnit() {
  const std::optional<int> identity = identifyUnit();
  if (!identity) return;
  // kEditionNone from the unit leaves the choice to the user. Any other edition must equal the
  // package's, or the start ends as Incompatible.
  if (*identity == kEditionNone) {
    SessionState::instance().unitWithoutIdentity = true;
    asking_ = true;
    view_.ShowMessageBox(EditionPrompt(package_.m_product), false, true,
                         mainThread_.guard([this](PromptAnswer answer) {
                           asking_ = false;
                           logEntry(std::string(EditionPrompt(package_.m_product)) +
                                    (answer == PromptAnswer::Exit ? " Exit" : " Continue"));
                           if (answer == PromptAnswer::Exit) return endStart(StartOutcome::ExitChosen);
                           startWorker();
                         }));
  } else if (*identity != package_.m_product) {
    logEntry("Incompatible file!");
    message("Incompatible file! ", true);
    endStart(StartOutcome::Incompatible);
  } else {
    startWorker();
  }
}

// An empty package ends the start with NoFile before any thread exists.
void UpdateWindowLogic::startWorker() {
  if (package_.files_info.empty()) {
    message("No file selected.");
    return endStart(StartOutcome::NoFile);
  }
  componentIndex_ = 0;
  componentCount_ = static_cast<int>(package_.files_info.size());
  // -1 means no component is shown yet, so the first component's 0 % is shown at once instead of
  // being held.
  shownIndex_ = -1;
  startPending_ = false;
  std::vector<int64_t> sizes;
  // Component lengths go to RunProgress, which works out the run's overall figure from them.
  for (const FileChunk_t& component : package_.files_info) sizes.push_back(component.length);
  runProgress_ = RunProgress(std::move(sizes), services_.progressClock);
  view_.setOverallProgress(runProgress_.text());
  running_ = true;
  worker_ = std::thread([this] {
    WorkerCallbacks callbacks;
    callbacks.setButtonsEnabled = [this](bool enabled) {
      mainThread_.post([this, enabled] {
        view_.enableButton(WindowButton::SelectFile, enabled);
        view_.enableButton(WindowButton::StartUpdate, enabled);
      });
    };
    // finished lives on the worker's stack, is set by postResult on that same thread, and is read
    // only after UpdateWorker returns.
    bool finished = false;
    callbacks.postResult = [this, &finished](int wParam) {
      finished = wParam == kResultFinished;
      mainThread_.post([this, wParam] { onWindowMessage(WM_UPDATE_RESULT, wParam); });
    };
    callbacks.componentStarted = [this](int index, int) { componentIndex_ = index; };
    callbacks.componentEnded = [this](int index, int count, bool written) {
      // A component that ended before its data moved still shows where
      // the run is.
      if (startPending_) showProgress(0);
      logEntry(Counter(index + 1, count) + " " + package_.files_info[static_cast<size_t>(index)].name +
               (written ? ": written." : ": not written."));
    };
    const WorkerSetup setup{links_, EngineProfile::Windows, kComponentTable, services_.clock};
    UpdateWorker(
        package_.files_info, [this](int type, const std::string& text) { onSinkMessage(type, text); },
        callbacks, setup);
    // The final byte text is taken on the worker's thread before posting; a run that did not
    // finish is marked ", stopped".
    mainThread_.post([this, text = runProgress_.bytesText() + (finished ? "" : ", stopped")] {
      view_.setOverallProgress(text);
    });
    // There are three endings: finished; ended by an error whose box is already posted; or ended
    // without a word, which gets its own stopped box.
    if (finished) {
      logEntry("Update finished.");
    } else if (errorStanding_) {
      logEntry("Update ended by an error.");
    } else {
      const std::string text = stoppedText(false);
      logEntry(text);
      mainThread_.post([this, text] { showStopped(text); });
    }
    running_ = false;
  });
  // The start counts as Started once the thread is launched, not when the run ends.
  endStart(StartOutcome::Started);
}

// On the reporting thread: the worker's, or the window's during the check.
// Nothing reaches the window directly, and nothing at all once it has closed.
void UpdateWindowLogic::onSinkMessage(int type, const std::string& text) {
  // After close, every report is dropped, errors included.
  if (mainThread_.closed()) return;
  switch (type) {
    case MSG_PROGRESS: {
      errorStanding_ = false;
      const int percent = std::atoi(text.c_str());
      // A later component's start waits for its data: the note's pause
      // comes between the two.
      if (percent == 0 && shownIndex_ >= 0 && shownIndex_ != componentIndex_) {
        startPending_ = true;
        break;
      }
      if (startPending_) showProgress(0);
      showProgress(percent);
      break;
    }
    case MSG_ERROR:
      errorStanding_ = true;
      lastSaid_ = SaidText(text, true);
      if (services_.log) services_.log(text);
      // Strips the time stamp's kTimestampSize characters so the error box shows only the message;
      // shorter text is kept whole.
      LastError::instance().set(text.size() >= kTimestampSize ? text.substr(kTimestampSize) : text);
      // Each error posts its own result, so one run can raise several error boxes.
      mainThread_.post([this] { onWindowMessage(WM_UPDATE_RESULT, kResultError); });
      break;
    case MSG_SHOW_NOTE: {
      // Feeds stoppedText, which then says a controller was passed over.
      passedOver_ = true;
      lastSaid_ = SaidText(text, true);
      // The note text is built here from the component under way; only the finished string is
      // posted.
      mainThread_.post([this, note = noteText(currentTarget())] { view_.showNote(note); });
      break;
    }
    case MSG_HIDE_NOTE:
      // The pause runs on the reporting thread, holding the worker; runProgress_ is paused before
      // it.
      runProgress_.pause();
      if (services_.sleep) services_.sleep(kNoteHideDelayMs);
      mainThread_.post([this] { view_.hideNote(); });
      break;
    default:
      lastSaid_ = SaidText(text, true);
      if (services_.log) services_.log(text);
      break;
  }
}

// Records the shown component and clears any held start. The bar, counter and overall text are
// then captured as values, since the worker's fields change before the window runs the call.
void UpdateWindowLogic::showProgress(int percent) {
  startPending_ = false;
  shownIndex_ = componentIndex_;
  runProgress_.update(componentIndex_, percent);
  mainThread_.post([this, percent, counter = Counter(componentIndex_ + 1, componentCount_),
                    overall = runProgress_.text()] {
    view_.setProgress(percent);
    view_.setCounter(counter);
    view_.setOverallProgress(overall);
  });
}

std::string UpdateWindowLogic::noteText(int targetId) {
  return std::string(ControllerName(targetId)) + " matched failed, pass.";
}

int UpdateWindowLogic::currentTarget() const {
  // Past the last component, or with none, the main board is assumed.
  if (componentIndex_ >= componentCount_) return kTargetMainBoard;
  return ResolveTarget(package_.files_info[static_cast<size_t>(componentIndex_)].name, kComponentTable)
      .targetId;
}

std::string UpdateWindowLogic::stoppedText(bool checking) const {
  // During the check no component is under way, so index -1 and the main board are used.
  if (checking) return StoppedText(-1, 0, {}, kTargetMainBoard, false, lastSaid_);
  const std::string& name = package_.files_info[static_cast<size_t>(componentIndex_)].name;
  return StoppedText(componentIndex_, componentCount_, name, currentTarget(), passedOver_, lastSaid_);
}

void UpdateWindowLogic::showStopped(const std::string& text) {
  // Lets results() tell a silent stop apart from a finished run or one ended by an error.
  results_.stoppedSilently = true;
  message(text, true);
}

void UpdateWindowLogic::onWindowMessage(int message, int wParam) {
  if (message != WM_UPDATE_RESULT) return;
  // Any other wParam is shown as an error box with the last stored error text.
  if (wParam == kResultFinished) {
    results_.finished = true;
    this->message("Update finished. Please reboot the Corvantide.");
  } else {
    ++results_.errorBoxes;
    this->message("Update error. " + LastError::instance().get(), true);
  }
}

}  // namespace corvantide

/*
 * Drives the update window. onSelectFile reads a .dat package into package_ and enables start.
 * onStartUpdate resets the run's results and session flags, checks the unit's edition on the
 * calling thread when the package names one, and then runs UpdateWorker on worker_. Every report,
 * whether from the check or from the worker, goes through onSinkMessage. It turns progress into
 * the bar and counter, errors into LastError and a posted result message, and notes into the view.
 * onWindowMessage then shows the finished or error box and counts it in results_.
 */
#include "updater_win/CorvantideUpdateEx.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/EditionPrompt.h"
#include "engine/UpdateJob.h"
#include "engine/UpdateWorker.h"
#include "engine/links/UsbLinkFailure.h"
#include "files/RegularFile.h"
#include "package/Edition.h"
#include "package/PackageReader.h"
#include "updater_win/LastError.h"
#include "updater_win/UpdaterInfo.h"

namespace corvantide {
namespace {

// The number of handshake tries before the check gives up with CheckFailed.
constexpr int kCheckAttempts = 3;
// Milliseconds the reporting thread sleeps on MSG_HIDE_NOTE before the note is hidden.
constexpr int kNoteHideDelayMs = 2000;

// Fills a printf format with up to two strings; b defaults to empty for one-argument formats, and
// snprintf cuts output past 127 characters.
std::string Format(const char* format, const char* a, const char* b = "") {
  char text[128];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

CorvantideUpdateEx::CorvantideUpdateEx(UpdateWindowView& view, Services services)
    : view_(view), services_(std::move(services)) {}

CorvantideUpdateEx::~CorvantideUpdateEx() {
  waitForWorker();
}

// A thread that was never started or is already joined is not joinable, so repeated calls do
// nothing.
void CorvantideUpdateEx::waitForWorker() {
  if (worker_.joinable()) worker_.join();
}

std::string CorvantideUpdateEx::aboutText() {
  return Format("%s Version %s", kApplicationName, kUpdaterVersion);
}

void CorvantideUpdateEx::initialise() {
  view_.setVersionLabel(Format("Updater %s", kUpdaterVersion));
  view_.enableButton(WindowButton::StartUpdate, false);
}

// Refused during a run. A path that does not exist becomes an empty name, which refuse() catches.
// Components and edition are cleared before reading, so a failed read leaves nothing of an earlier
// package startable.
bool CorvantideUpdateEx::onSelectFile() {
  if (running_) return false;
  const std::optional<std::string> chosen = view_.showOpenFileDialog(
      {"Open", {{"Data file(*.dat)", "*.dat"}, {"all file(*.*)", "*.*"}}, true, 260});
  if (!chosen) {
    message("No file selected.");
    return false;
  }
  std::error_code error;
  package_.m_name = std::filesystem::exists(*chosen, error) ? *chosen : std::string();
  package_.files_info.clear();
  package_.m_product = kEditionNone;

  // A failed selection leaves nothing to start, whatever was loaded before.
  auto refuse = [this] {
    package_.files_info.clear();
    view_.enableButton(WindowButton::StartUpdate, false);
    message("Invalid file!");
    return false;
  };
  std::ifstream file;
  std::string notOpened;
  if (package_.m_name.empty() || !OpenRegularFile(package_.m_name, file, notOpened)) return refuse();
  const Alert readerMessage = [this](const std::string& text) { message(text); };
  // A negative return means the package could not be read; messages raised while reading go
  // straight to boxes.
  if (ReadPackage(file, package_.files_info, &package_.m_product, readerMessage) < 0) return refuse();
  // A package whose contents name no edition takes one from its file name. If it is still
  // kEditionNone, onStartUpdate skips the unit check.
  if (package_.m_product == kEditionNone) package_.m_product = EditionFromFileName(package_.m_name);

  view_.enableButton(WindowButton::StartUpdate, true);
  view_.setPath(package_.m_name);
  view_.setProgress(0);
  return true;
}

// Results and errorStanding_ are reset before the check, because the check's own reports already
// pass through onSinkMessage and may set errorStanding_.
StartOutcome CorvantideUpdateEx::onStartUpdate() {
  if (running_) return StartOutcome::Busy;
  results_ = {};
  errorStanding_ = false;
  view_.setProgress(0);
  view_.hideNote();
  SessionState& state = SessionState::instance();
  state.subBoardIsGd32 = false;
  state.keyboardIsGd32 = false;
  state.unitWithoutIdentity = false;

  if (package_.m_product != kEditionNone) {
    const StartOutcome checked = checkUnit();
    if (checked != StartOutcome::Started) return checked;
  }
  if (package_.files_info.empty()) {
    message("No file selected.");
    return StartOutcome::NoFile;
  }

  // Joins a previous run's thread before worker_ is reassigned; assigning to a joinable
  // std::thread would terminate the program.
  waitForWorker();
  componentIndex_ = 0;
  componentCount_ = static_cast<int>(package_.files_info.size());
  running_ = true;
  // running_ is set before the thread starts and cleared as its last step, so both buttons'
  // handlers refuse while any part of the worker runs.
  worker_ = std::thread([this] {
    WorkerCallbacks callbacks;
    callbacks.setButtonsEnabled = [this](bool enabled) {
      view_.enableButton(WindowButton::SelectFile, enabled);
      view_.enableButton(WindowButton::StartUpdate, enabled);
    };
    callbacks.postResult = [this](int wParam) { view_.postMessage(WM_UPDATE_RESULT, wParam); };
    // Keeps the 0-based index of the component under way for the counter shown on MSG_PROGRESS.
    callbacks.componentStarted = [this](int index, int) { componentIndex_ = index; };
    const WorkerSetup setup{services_.links, EngineProfile::Windows, kComponentTable, services_.clock};
    UpdateWorker(
        package_.files_info, [this](int type, const std::string& text) { onSinkMessage(type, text); },
        callbacks, setup);
    running_ = false;
  });
  return StartOutcome::Started;
}

StartOutcome CorvantideUpdateEx::checkUnit() {
  const MessageSink sink = [this](int type, const std::string& text) { onSinkMessage(type, text); };
  UpdateEngine engine(services_.links, EngineProfile::Windows);
  int identity = 0;
  bool answered = false;
  // The check runs on the window's thread, where nothing else would catch a
  // driver-link failure: it ends the check the way it ends a run, with its
  // error report and no update.
  try {
    // Stops at the first attempt returning 0. For example, failures on tries 1 and 2 with success
    // on try 3 give answered true; three failures give CheckFailed.
    for (int attempt = 0; attempt < kCheckAttempts && !answered; ++attempt) {
      answered = CheckUnit(engine, kTargetMainBoard, sink, &identity, services_.clock) == 0;
    }
    // Only reached when no link failure was thrown during the attempts.
    engine.Bye(kTargetMainBoard);
  } catch (const UsbLinkFailure& failure) {
    Reporter(sink, EngineProfile::Windows, services_.clock)
        .Report(MSG_ERROR, "%s", LinkFailureMessage(failure.code()));
    return StartOutcome::LinkFailed;
  }
  if (!answered) return StartOutcome::CheckFailed;

  // A unit naming no edition is left to the user, and any non-zero prompt answer ends the start
  // with ExitChosen. A named edition must equal the package's exactly.
  if (identity == kEditionNone) {
    SessionState::instance().unitWithoutIdentity = true;
    if (view_.ShowMessageBox(EditionPrompt(package_.m_product), false, true) != 0)
      return StartOutcome::ExitChosen;
  } else if (identity != package_.m_product) {
    message("Incompatible file! ", true);
    return StartOutcome::Incompatible;
  }
  return StartOutcome::Started;
}

// Runs on the worker's thread during a run, and on the caller's thread during the check.
void CorvantideUpdateEx::onSinkMessage(int type, const std::string& text) {
  switch (type) {
    case MSG_PROGRESS: {
      // Progress clears errorStanding_, so an error followed by a resend's progress is not taken
      // as what ended the run.
      errorStanding_ = false;
      view_.setProgress(std::atoi(text.c_str()));
      char counter[32];
      // componentIndex_ is 0-based: index 2 of 5 components shows "3/5".
      std::snprintf(counter, sizeof counter, "%d/%d", componentIndex_ + 1, componentCount_);
      view_.setCounter(counter);
      break;
    }
    case MSG_ERROR:
      errorStanding_ = true;
      if (services_.log) services_.log(text);
      // Drops the time stamp's kTimestampSize leading characters so the error box shows only the
      // message; shorter text is kept whole.
      LastError::instance().set(text.size() >= kTimestampSize ? text.substr(kTimestampSize) : text);
      // Each error posts its own result, so one run can raise several error boxes, counted in
      // errorBoxes.
      view_.postMessage(WM_UPDATE_RESULT, kResultError);
      break;
    case MSG_SHOW_NOTE:
      view_.showNote(kNoteText);
      break;
    case MSG_HIDE_NOTE:
      // The sleep holds the reporting thread, and with it the worker, for the pause.
      if (services_.sleep) services_.sleep(kNoteHideDelayMs);
      view_.hideNote();
      break;
    default:
      if (services_.log) services_.log(text);
      break;
  }
}

void CorvantideUpdateEx::onWindowMessage(int message, int wParam) {
  if (message != WM_UPDATE_RESULT) return;
  // Any wParam other than kResultFinished is shown as an error box with the last stored error
  // text.
  if (wParam == kResultFinished) {
    results_.finished = true;
    this->message("Update finished. Please reboot the Corvantide.");
  } else {
    ++results_.errorBoxes;
    this->message("Update error. " + LastError::instance().get(), true);
  }
}

}  // namespace corvantide

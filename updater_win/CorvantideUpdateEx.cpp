#include "updater_win/CorvantideUpdateEx.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/EditionPrompt.h"
#include "engine/UpdateJob.h"
#include "engine/UpdateWorker.h"
#include "engine/links/UsbLinkFailure.h"
#include "package/Edition.h"
#include "package/PackageReader.h"
#include "updater_win/LastError.h"
#include "updater_win/UpdaterInfo.h"

namespace corvantide {
namespace {

constexpr int kCheckAttempts = 3;
constexpr int kNoteHideDelayMs = 2000;

std::string Format(const char* format, const char* a, const char* b = "") {
  char text[128];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

CorvantideUpdateEx::CorvantideUpdateEx(UpdateWindowView& view, Services services)
    : m_view(view), m_services(std::move(services)) {}

CorvantideUpdateEx::~CorvantideUpdateEx() {
  waitForWorker();
}

void CorvantideUpdateEx::waitForWorker() {
  if (m_worker.joinable()) m_worker.join();
}

std::string CorvantideUpdateEx::aboutText() {
  return Format("%s Version %s", kApplicationName, kUpdaterVersion);
}

void CorvantideUpdateEx::initialise() {
  m_view.setVersionLabel(Format("Updater %s", kUpdaterVersion));
  m_view.enableButton(WindowButton::StartUpdate, false);
}

bool CorvantideUpdateEx::onSelectFile() {
  if (m_running) return false;
  const std::optional<std::string> chosen = m_view.showOpenFileDialog(
      {"Open", {{"Data file(*.dat)", "*.dat"}, {"all file(*.*)", "*.*"}}, true, 260});
  if (!chosen) {
    message("No file selected.");
    return false;
  }
  std::error_code error;
  m_package.m_name = std::filesystem::exists(*chosen, error) ? *chosen : std::string();
  m_package.files_info.clear();
  m_package.m_product = kEditionNone;

  // A failed selection leaves nothing to start, whatever was loaded before.
  auto refuse = [this] {
    m_package.files_info.clear();
    m_view.enableButton(WindowButton::StartUpdate, false);
    message("Invalid file!");
    return false;
  };
  std::ifstream file(m_package.m_name, std::ios::binary);
  if (m_package.m_name.empty() || !file) return refuse();
  const Alert readerMessage = [this](const std::string& text) { message(text); };
  if (ReadPackage(file, m_package.files_info, &m_package.m_product, readerMessage) < 0) return refuse();
  if (m_package.m_product == kEditionNone) m_package.m_product = EditionFromFileName(m_package.m_name);

  m_view.enableButton(WindowButton::StartUpdate, true);
  m_view.setPath(m_package.m_name);
  m_view.setProgress(0);
  return true;
}

StartOutcome CorvantideUpdateEx::onStartUpdate() {
  if (m_running) return StartOutcome::Busy;
  m_results = {};
  m_view.setProgress(0);
  m_view.hideNote();
  SessionState& state = SessionState::instance();
  state.subBoardIsGd32 = false;
  state.keyboardIsGd32 = false;
  state.unitWithoutIdentity = false;

  if (m_package.m_product != kEditionNone) {
    const StartOutcome checked = checkUnit();
    if (checked != StartOutcome::Started) return checked;
  }
  if (m_package.files_info.empty()) {
    message("No file selected.");
    return StartOutcome::NoFile;
  }

  waitForWorker();
  m_componentIndex = 0;
  m_componentCount = static_cast<int>(m_package.files_info.size());
  m_running = true;
  m_worker = std::thread([this] {
    WorkerCallbacks callbacks;
    callbacks.setButtonsEnabled = [this](bool enabled) {
      m_view.enableButton(WindowButton::SelectFile, enabled);
      m_view.enableButton(WindowButton::StartUpdate, enabled);
    };
    callbacks.postResult = [this](int wParam) { m_view.postMessage(WM_UPDATE_RESULT, wParam); };
    callbacks.componentStarted = [this](int index, int) { m_componentIndex = index; };
    const WorkerSetup setup{m_services.links, EngineProfile::Windows, kComponentTable, m_services.clock};
    UpdateWorker(
        m_package.files_info, [this](int type, const std::string& text) { onSinkMessage(type, text); },
        callbacks, setup);
    m_running = false;
  });
  return StartOutcome::Started;
}

StartOutcome CorvantideUpdateEx::checkUnit() {
  const MessageSink sink = [this](int type, const std::string& text) { onSinkMessage(type, text); };
  UpdateEngine engine(m_services.links, EngineProfile::Windows);
  int identity = 0;
  bool answered = false;
  // The check runs on the window's thread, where nothing else would catch a
  // driver-link failure: it ends the check the way it ends a run, with its
  // error report and no update.
  try {
    for (int attempt = 0; attempt < kCheckAttempts && !answered; ++attempt) {
      answered = CheckUnit(engine, kTargetMainBoard, sink, &identity, m_services.clock) == 0;
    }
    engine.Bye(kTargetMainBoard);
  } catch (const UsbLinkFailure& failure) {
    Reporter(sink, EngineProfile::Windows, m_services.clock)
        .Report(MSG_ERROR, "%s", LinkFailureMessage(failure.code()));
    return StartOutcome::LinkFailed;
  }
  if (!answered) return StartOutcome::CheckFailed;

  if (identity == kEditionNone) {
    SessionState::instance().unitWithoutIdentity = true;
    if (m_view.ShowMessageBox(EditionPrompt(m_package.m_product), false, true) != 0)
      return StartOutcome::ExitChosen;
  } else if (identity != m_package.m_product) {
    message("Incompatible file! ", true);
    return StartOutcome::Incompatible;
  }
  return StartOutcome::Started;
}

void CorvantideUpdateEx::onSinkMessage(int type, const std::string& text) {
  switch (type) {
    case MSG_PROGRESS: {
      m_view.setProgress(std::atoi(text.c_str()));
      char counter[32];
      std::snprintf(counter, sizeof counter, "%d/%d", m_componentIndex + 1, m_componentCount);
      m_view.setCounter(counter);
      break;
    }
    case MSG_ERROR:
      if (m_services.log) m_services.log(text);
      LastError::instance().set(text.size() >= kTimestampSize ? text.substr(kTimestampSize) : text);
      m_view.postMessage(WM_UPDATE_RESULT, kResultError);
      break;
    case MSG_SHOW_NOTE:
      m_view.showNote(kNoteText);
      break;
    case MSG_HIDE_NOTE:
      if (m_services.sleep) m_services.sleep(kNoteHideDelayMs);
      m_view.hideNote();
      break;
    default:
      if (m_services.log) m_services.log(text);
      break;
  }
}

void CorvantideUpdateEx::onWindowMessage(int message, int wParam) {
  if (message != WM_UPDATE_RESULT) return;
  if (wParam == kResultFinished) {
    m_results.finished = true;
    this->message("Update finished. Please reboot the Corvantide.");
  } else {
    ++m_results.errorBoxes;
    this->message("Update error. " + LastError::instance().get(), true);
  }
}

}  // namespace corvantide

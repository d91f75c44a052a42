/*
 * Drives the update window: OpenDat reads a .dat package chosen in the open panel and enables
 * Refresh, RefreshDevice enables Update, and UpdateDevice checks the connected unit's edition on
 * the main thread before starting a worker thread. The worker burns each component in order, each
 * with a fresh engine, and reaches the window only through m_mainThread: a RefreshLabel before
 * each component, progress and errors from the sink, and one end code (kAllDone or kStopped) that
 * re-enables the buttons. While the worker runs, all three buttons are off, so the package it
 * reads cannot change. runUntilIdle is the main thread's loop where no event loop drains the
 * queue.
 */
#include "updater_mac/MainWindow.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/EditionPrompt.h"
#include "engine/UpdateJob.h"
#include "engine/UpdateWorker.h"
#include "package/ComponentTable.h"
#include "package/Edition.h"
#include "package/PackageReader.h"

namespace corvantide {
namespace {

// Answers without identity before the question is asked.
constexpr int kCheckAttempts = 4;

// Formats "index/count"; for example Fraction(3, 7) gives "3/7", and 32 chars hold two ints and
// the slash.
std::string Fraction(int index, int count) {
  char text[32];
  std::snprintf(text, sizeof text, "%d/%d", index, count);
  return text;
}

}  // namespace

MainWindow::MainWindow(MainWindowView& view, Services services)
    : m_view(view), m_services(std::move(services)) {}

// Blocks until a running worker's thread returns, so the worker never outlives the members it
// uses.
MainWindow::~MainWindow() {
  waitForWorker();
}

void MainWindow::waitForWorker() {
  if (m_worker.joinable()) m_worker.join();
}

void MainWindow::Launch() {
  InitButton();
  InitText();
}

// Open keeps its state, so after start-up or a failed read only Open can be used.
void MainWindow::InitButton() {
  enable(MacButton::Refresh, false);
  enable(MacButton::Update, false);
}

void MainWindow::InitText() {
  m_view.setVersionLabel(std::string("Updater ") + kShortVersion);
}

// buttonEnabled reads m_buttons, not the window, so both must change together.
void MainWindow::enable(MacButton button, bool enabled) {
  m_buttons[static_cast<size_t>(button)] = enabled;
  m_view.enableButton(button, enabled);
}

void MainWindow::SetButtonEnable(bool enabled) {
  enable(MacButton::Open, enabled);
  enable(MacButton::Refresh, enabled);
  enable(MacButton::Update, enabled);
}

bool MainWindow::OpenDat() {
  if (!buttonEnabled(MacButton::Open)) return false;
  const std::optional<std::string> chosen =
      m_view.runOpenPanel({"Open File", "Open the update file", {"dat"}, false, false});
  if (!chosen) return false;
  m_view.setPath(*chosen);

  // Reset first so a failed read keeps nothing from the previously opened package.
  m_package = DatFile{};
  m_package.m_name = *chosen;
  // The reader's own refusals are message boxes with an OK button.
  const Alert readerMessage = [this](const std::string& text) {
    m_view.runAlert({kApplicationName, text, "", AlertStyle::Warning, {}});
  };
  std::ifstream file(m_package.m_name, std::ios::binary);
  // A file that cannot be opened counts as kPackageInvalid and takes the same failure path as a
  // package the reader refuses.
  const int result =
      file ? ReadPackage(file, m_package.files_info, &m_package.m_product, readerMessage, kMacComponentTable)
           : kPackageInvalid;
  // On failure the package is emptied and Refresh and Update go off; the path field still shows
  // the chosen path.
  if (result < 0) {
    ShowErrorMessage("File can't open: " + m_package.m_name + ".");
    m_package.files_info.clear();
    m_package.m_product = kEditionNone;
    InitButton();
    return false;
  }
  // A package that names no edition falls back to its file name's edition; if that is also
  // kEditionNone, UpdateDevice skips the unit check.
  if (m_package.m_product == kEditionNone) m_package.m_product = EditionFromFileName(m_package.m_name);

  m_view.setProgress(0);
  // A package of 5 components shows "0/5".
  m_view.setComponentLabel(Fraction(0, static_cast<int>(m_package.files_info.size())));
  m_view.setStatus("Ready,Please Push Start button");
  enable(MacButton::Refresh, true);
  // Refreshing at once enables Update without a second press.
  RefreshDevice();
  return true;
}

void MainWindow::RefreshDevice() {
  if (!buttonEnabled(MacButton::Refresh)) return;
  // The count is not shown: a start without a unit tells the user itself.
  if (m_services.countUnits) m_services.countUnits();
  // This is what lets UpdateDevice run.
  enable(MacButton::Update, true);
}

MainWindow::StartOutcome MainWindow::UpdateDevice() {
  if (!buttonEnabled(MacButton::Update)) return StartOutcome::Refused;
  // Joins the previous run's thread before m_worker is assigned again; assigning over a joinable
  // std::thread calls std::terminate.
  waitForWorker();  // a finished run's thread
  m_results = {};
  m_view.setProgress(0);
  // Set again only by checkUnit, when the unit never named an edition.
  SessionState::instance().unitWithoutIdentity = false;

  if (m_package.m_product != kEditionNone) {
    const StartOutcome checked = checkUnit();
    if (checked != StartOutcome::Started) return checked;
  }
  // The buttons go off before the thread starts, so no second start or open can overlap the run.
  SetButtonEnable(false);
  // Set before the thread exists, so runUntilIdle cannot read false before the worker has begun.
  m_running = true;
  m_worker = std::thread([this] {
    ThreadUpdate();
    m_running = false;
  });
  return StartOutcome::Started;
}

MainWindow::StartOutcome MainWindow::checkUnit() {
  // One engine serves every attempt; Bye follows each exchange.
  UpdateEngine engine(m_services.links, EngineProfile::MacOS);
  // With kCheckAttempts at 4, three answers without an edition and then a matching one give
  // Started on the fourth; four without reach the Exit/Continue question.
  for (int attempt = 0; attempt < kCheckAttempts; ++attempt) {
    int identity = kEditionNone;
    const int failed = CheckUnit(engine, kTargetMainBoard, sink(), &identity, m_services.clock);
    engine.Bye(kTargetMainBoard);
    // A link that did not open has said so through the sink; a failed
    // handshake says nothing.
    if (failed) return StartOutcome::CheckFailed;
    if (identity == kEditionNone) continue;
    if (identity != m_package.m_product) {
      ShowErrorMessage("Incompatible file! ");
      return StartOutcome::Incompatible;
    }
    return StartOutcome::Started;
  }
  // LanchMyMessageBox returns true for Exit, so only Continue starts the run.
  SessionState::instance().unitWithoutIdentity = true;
  return LanchMyMessageBox(EditionPrompt(m_package.m_product)) ? StartOutcome::ExitChosen
                                                               : StartOutcome::Started;
}

// The worker: the package and the table stay as they are while it runs,
// since the open button is disabled until its end code is handled.
void MainWindow::ThreadUpdate() {
  const ChunkList& components = m_package.files_info;
  BeginUpdateRun(components, kMacComponentTable);
  const int count = static_cast<int>(components.size());
  m_totalFileNum = count;
  // i counts from 1, so the labels read "1/n" to "n/n", while the component is at i-1.
  for (int i = 1; i <= count; ++i) {
    m_mainThread.post([this, i] { RefreshLabel(i); });
    const FileChunk_t& component = components[static_cast<size_t>(i - 1)];
    const ResolvedTarget target = ResolveTarget(component.name, kMacComponentTable);
    UpdateEngine engine(m_services.links, EngineProfile::MacOS);
    // A nonzero result stops the run: the remaining components are skipped and only kStopped is
    // posted.
    if (BurnComponent(engine, target.flashAddress, component.data.get(), component.length, sink(),
                      target.targetId, m_services.clock) != 0) {
      m_mainThread.post([this] { RefreshProgress(kStopped); });
      return;
    }
  }
  // Posted only after every component has succeeded.
  m_mainThread.post([this] { RefreshProgress(kAllDone); });
}

// Runs on the reporting thread, so it only posts. atoi gives 0 for text that is not a number, and
// message types other than progress and error are dropped.
void MainWindow::onSinkMessage(int type, const std::string& text) {
  if (type == MSG_PROGRESS) {
    const int value = std::atoi(text.c_str());
    m_mainThread.post([this, value] { RefreshProgress(value); });
  } else if (type == MSG_ERROR) {
    // The text is captured by value because the call runs later, on the main thread.
    m_mainThread.post([this, text] { popupErrorMessage(text); });
  }
}

// m_totalFileNum is written by the worker before its first post.
void MainWindow::RefreshLabel(int index) {
  m_view.setProcessLabel(Fraction(index, m_totalFileNum));
}

void MainWindow::RefreshProgress(int value) {
  if (value >= 0) {
    m_view.setProgress(value);
  } else if (value == kAllDone) {
    m_view.setProgress(100);
    m_results.finished = true;
    // The finished alert comes before the buttons are re-enabled.
    m_view.runAlert({kApplicationName,
                     "Information",
                     "Update finished.Please reboot the Corvantide.",
                     AlertStyle::Informational,
                     {}});
    SetButtonEnable(true);
  } else if (value == kStopped) {
    m_results.stopped = true;
    SetButtonEnable(true);
  }
}

void MainWindow::popupErrorMessage(const std::string& text) {
  ++m_results.errorAlerts;
  ShowErrorMessage("Update error. " + text);
}

void MainWindow::ShowErrorMessage(const std::string& text) {
  m_view.runAlert({kApplicationName, "Error", text, AlertStyle::Warning, {}});
}

// Button 1 is "Continue"; every other index, including Exit or a closed alert (0), returns true,
// meaning Exit.
bool MainWindow::LanchMyMessageBox(const std::string& text) {
  return m_view.runAlert({kApplicationName, text, "", AlertStyle::Warning, {"Exit", "Continue"}}) != 1;
}

void MainWindow::runUntilIdle() {
  for (;;) {
    // Read before draining: the worker posts its last call before it ends.
    const bool running = m_running;
    m_mainThread.drain();
    // Once the worker was seen as ended, it is joined and the queue drained once more for calls
    // posted after the read.
    if (!running) {
      waitForWorker();
      m_mainThread.drain();
      return;
    }
    // Sleeps up to 50 ms, but wakes as soon as a call is posted.
    m_mainThread.waitForCall(std::chrono::milliseconds(50));
  }
}

}  // namespace corvantide

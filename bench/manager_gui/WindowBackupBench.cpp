// SPDX-License-Identifier: GPL-3.0-or-later
// The main window at work on a simulated Grande (1 ms per frame, 1 MB/s),
// shown on the screen with its own progress dialog, against
// corvantide-manager-cli doing the same in the same run:
// - a full backup: its time against the CLI's backup run less a run that
//   only connects and asks who the unit is (so that both count the backup
//   alone), and the message thread's longest stall during each backup, with
//   the call stacks of the worst (StallTracer);
// - a drag of the 128 slots of unit bank A into a bank file: the processor
//   time of this process during it against that of `corvantide-manager-cli
//   pull A FILE` less its connect-only run.
// Runs on a display (window_bench.sh starts one). --runs=N sets how many of
// each are measured, in turns with the CLI's (5; medians and the worst are
// quoted). --unit=OPTIONS sets the simulated unit and its cable for both
// (a Grande at 1 ms per frame and 1 MB/s by default, where a whole backup
// takes minutes: every 128-byte slice waits for its acknowledgement, two
// frame latencies; a shorter latency runs the same messages, only closer
// together).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "bench/manager_gui/StallTracer.h"
#include "manager/data/BankArchive.h"
#include "manager/data/BankFileChange.h"
#include "manager/gui/ManagerEditor.h"
#include "manager_app/ManagerProcessor.h"
#include "manager_app/WindowPorts.h"

extern char** environ;

// bench/updater_gui/WindowManagerAtoms.cpp (X11's names clash with JUCE's).
void MakeWindowManagerAtoms();

namespace {

using namespace corvantide;
using Clock = std::chrono::steady_clock;

std::string unit = "GR:latency=1,bandwidth=1000000";
int runs = 5;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The window's JUCE dialogs, except that the backup's file is given.
class GivenFileDialogs : public ManagerDialogs, private BackupDialogs {
 public:
  GivenFileDialogs(juce::Component& owner, juce::LookAndFeel& look, std::string path)
      : real_(owner, look, [] { MsgProc::instance().transferState().cancelPressed(); }, {}),
        path_(std::move(path)) {}
  DeviceChooser& deviceChooser() override { return real_.deviceChooser(); }
  TransferView& transferView() override { return real_.transferView(); }
  BackupDialogs& backupDialogs() override { return *this; }
  void showMessageBox(const juce::String&) override {}
  void askYesNo(const juce::String&, std::function<void(bool)> answered) override { answered(false); }

 private:
  void chooseNewBackup(const BackupFileChoice&, PathChosen chosen) override { chosen(path_); }
  void chooseExistingBackup(const BackupFileChoice&, PathChosen chosen) override { chosen(path_); }
  void confirm(const BackupWarning&, Confirmed confirmed) override { confirmed(true); }

  JuceManagerDialogs real_;
  std::string path_;
};

void runLoopUntil(const std::function<bool()>& done) {
  while (!done()) juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
}

struct CliRun {
  double ms = -1;
  double cpuSeconds = 0;
};

// One run of the CLI, its output thrown away: wall time and processor time.
CliRun runCli(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const auto start = Clock::now();
  CliRun run;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      run.ms = msSince(start);
      run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

// Processor time of this process so far, all its threads.
double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The window on the screen, connected to its unit, the unit side showing
// bank A, the computer side an empty bank file; the engine idle.
struct ShownWindow {
  ShownWindow(const juce::File& home, const juce::File& backup)
      : folders(ManagerFolders::under(home.getChildFile("Documents"), home.getChildFile(".config"))),
        dialogs(owner, look, backup.getFullPathName().toStdString()) {
    ManagerWindowSetup setup;
    ConnectionOptions options;
    options.unitOptions = unit;
    giveWindowPorts(setup, options);
    setup.folders = folders;
    setup.usableArea = [] { return std::optional<juce::Rectangle<int>>({0, 0, 1440, 900}); };
    setup.dialogs = &dialogs;
    window = std::make_unique<ManagerEditor>(processor, std::move(setup));
    // A plain window of its own on the screen (no host around it, so no
    // title bar either): what is measured is the editor.
    window->addToDesktop(0);
    window->setVisible(true);
    runLoopUntil([&] { return window->connection().unitInfo().complete() && idle(); });
    // The right browser reads a bank of the unit as it turns to it.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(500);
    runLoopUntil([&] { return idle(); });
  }
  ~ShownWindow() { window.reset(); }
  bool idle() {
    auto& engine = window->connection().engine();
    return engine.idle() && !engine.transferState().dialogOpen();
  }

  ManagerFolders folders;
  ManagerProcessor processor;
  juce::Component owner;
  AlertLookAndFeel look;
  GivenFileDialogs dialogs;
  std::unique_ptr<ManagerEditor> window;
};

struct Figures {
  std::vector<double> windowMs, stallMs, busyMs, cliMs, cliConnectMs;
  std::vector<double> dragCpu, dragMs, pullCpu, pullConnectCpu;
};

void backupOnce(ShownWindow& shown, bench::StallTracer& tracer, Figures& figures) {
  tracer.start();
  const auto start = Clock::now();
  shown.window->toolButtonPressed(ToolButton::Backup);
  runLoopUntil([&] { return shown.window->connection().engine().transferState().dialogOpen(); });
  runLoopUntil([&] { return shown.idle(); });
  figures.windowMs.push_back(msSince(start));
  tracer.stop();
  figures.stallMs.push_back(tracer.longestMs());
  figures.busyMs.push_back(tracer.longestBusyMs());
}

// The 128 slots of the unit's bank A dropped on slot 1 of the bank file.
void dragOnce(ShownWindow& shown, const juce::File& file, Figures& figures) {
  auto& left = shown.window->leftBrowser();
  auto& right = shown.window->rightBrowser();
  const double cpuBefore = cpuSeconds();
  const auto start = Clock::now();
  left.model().drop(0, kDropMiddle, kFromOtherGrid, SlotSelection::range(0, kSlotCount), right.entry());
  runLoopUntil([&] { return shown.window->connection().engine().transferState().dialogOpen(); });
  runLoopUntil([&] { return shown.idle(); });
  figures.dragMs.push_back(msSince(start));
  figures.dragCpu.push_back(cpuSeconds() - cpuBefore);
  if (!file.existsAsFile() || file.getSize() < 100000) {
    std::fprintf(stderr, "bench_manager_window: the drag wrote no bank file\n");
    std::exit(1);
  }
}

double worst(const std::vector<double>& values) {
  return *std::max_element(values.begin(), values.end());
}

int run() {
  juce::ScopedJuceInitialiser_GUI juce;
  const auto home = juce::File::getSpecialLocation(juce::File::tempDirectory)
                        .getNonexistentChildFile("corvantide-window-bench", "", false);
  home.createDirectory();
  const auto backup = home.getChildFile("window.corvagrdbackup");
  const std::string cli = juce::File::getSpecialLocation(juce::File::currentExecutableFile)
                              .getSiblingFile("corvantide-manager-cli")
                              .getFullPathName()
                              .toStdString();
  const auto cliFile = home.getChildFile("cli.corva").getFullPathName().toStdString();
  Figures figures;
  bench::StallTracer tracer;
  std::vector<bench::StallTracer::Stall> worstStalls;
  {
    ShownWindow shown(home, backup);
    const auto bankFile = shown.folders.bankRoot.getChildFile("drag.corva");
    for (int i = 0; i < runs; ++i) {
      backupOnce(shown, tracer, figures);
      for (const auto& stall : tracer.stalls()) worstStalls.push_back(stall);
      const auto backupRun =
          runCli({cli, "backup", home.getChildFile("cli.corvagrdbackup").getFullPathName().toStdString(),
                  "--virtual", unit});
      const auto connectRun = runCli({cli, "info", "--virtual", unit});
      figures.cliMs.push_back(backupRun.ms);
      figures.cliConnectMs.push_back(connectRun.ms);

      // A fresh bank file for every drag, shown on the computer side.
      bankFile.deleteFile();
      createEmptyBankFile(bankFile.getFullPathName().toStdString());
      auto& left = shown.window->leftBrowser().selector();
      shown.window->leftBrowser().listBankRoot();
      left.selectItem(left.findFileItem(bankFile), juce::sendNotificationSync);
      auto& right = shown.window->rightBrowser().selector();
      right.selectItem(right.findUnitItem(0), juce::sendNotificationSync);
      runLoopUntil([&] { return shown.idle(); });
      dragOnce(shown, bankFile, figures);
      juce::File(cliFile).deleteFile();
      figures.pullCpu.push_back(runCli({cli, "pull", "A", cliFile, "--virtual", unit}).cpuSeconds);
      figures.pullConnectCpu.push_back(runCli({cli, "info", "--virtual", unit}).cpuSeconds);
    }
  }
  home.deleteRecursively();

  const double windowMs = median(figures.windowMs);
  const double cliMs = median(figures.cliMs) - median(figures.cliConnectMs);
  std::printf(
      "whole Grande backup, medians of %d in turns: window %.0f ms, CLI %.0f ms (run %.0f less connect %.0f):"
      " %.2fx\n",
      runs, windowMs, cliMs, median(figures.cliMs), median(figures.cliConnectMs), windowMs / cliMs);
  std::printf(
      "message thread's longest stall during a backup: worst of %d %.1f ms, median %.1f ms (goal <= 30 ms"
      " in every run):",
      runs, worst(figures.stallMs), median(figures.stallMs));
  for (double ms : figures.stallMs) std::printf(" %.1f", ms);
  std::printf("\n");
  // On a loaded machine a stall is also time the thread waited for a
  // processor; its own processor time within one stall is the work.
  std::printf(
      "  the message thread's own processor time within one stall: worst of %d %.1f ms, median %.1f ms:",
      runs, worst(figures.busyMs), median(figures.busyMs));
  for (double ms : figures.busyMs) std::printf(" %.1f", ms);
  std::printf("\n");
  bench::StallTracer::reportWorst(stdout, worstStalls, 3);
  const double dragCpu = median(figures.dragCpu);
  const double pullCpu = median(figures.pullCpu) - median(figures.pullConnectCpu);
  std::printf(
      "drag of 128 unit slots into a bank file, medians of %d in turns: window %.2f s CPU (%.0f ms wall),"
      " CLI pull %.2f s CPU (run %.2f less connect %.2f): %.2fx (goal <= 1.5x)\n",
      runs, dragCpu, median(figures.dragMs), pullCpu, median(figures.pullCpu), median(figures.pullConnectCpu),
      dragCpu / pullCpu);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr const char* kRunsFlag = "--runs=";
  constexpr const char* kUnitFlag = "--unit=";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kRunsFlag, std::strlen(kRunsFlag)) == 0)
      runs = std::max(1, std::atoi(argv[i] + std::strlen(kRunsFlag)));
    if (std::strncmp(argv[i], kUnitFlag, std::strlen(kUnitFlag)) == 0)
      unit = argv[i] + std::strlen(kUnitFlag);
  }
  std::printf("simulated unit and cable: --virtual %s\n", unit.c_str());
  MakeWindowManagerAtoms();
  return run();
}

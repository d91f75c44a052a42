// SPDX-License-Identifier: GPL-3.0-or-later
// A full backup of a simulated Grande (1 ms per frame, 1 MB/s) through the
// main window, shown on the screen with its own progress dialog and its
// 500 ms repaint, against corvantide-manager-cli's backup of the same unit
// in the same run. The CLI's time is its backup run less a run that only
// connects and asks who the unit is, so that both count the backup alone.
// Meanwhile a thread posts a call to the message thread every 5 ms: the
// longest wait for one is the longest the window kept the thread busy.
// Runs on a display (window_bench.sh starts one). --runs=N sets how many
// backups of each kind are measured (3; the medians are quoted).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "manager/gui/ManagerEditor.h"
#include "manager_app/ManagerProcessor.h"
#include "manager_app/WindowPorts.h"

// bench/updater_gui/WindowManagerAtoms.cpp (X11's names clash with JUCE's).
void MakeWindowManagerAtoms();

namespace {

using namespace corvantide;
using Clock = std::chrono::steady_clock;

constexpr const char* kUnit = "GR:latency=1,bandwidth=1000000";
int runs = 3;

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

 private:
  void chooseNewBackup(const BackupFileChoice&, PathChosen chosen) override { chosen(path_); }
  void chooseExistingBackup(const BackupFileChoice&, PathChosen chosen) override { chosen(path_); }
  void confirm(const BackupWarning&, Confirmed confirmed) override { confirmed(true); }

  JuceManagerDialogs real_;
  std::string path_;
};

// The longest wait of a call posted to the message thread, and when it was
// posted. The calls run on the message thread, which reads the figures too.
class StallWatch {
 public:
  void start() {
    longest_ = 0;
    started_ = Clock::now();
    running_ = true;
    thread_ = std::thread([this] {
      while (running_) {
        const auto posted = Clock::now();
        juce::MessageManager::callAsync([this, posted] {
          const int64_t waited =
              std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - posted).count();
          if (waited <= longest_) return;
          longest_ = waited;
          longestAtMs_ = std::chrono::duration<double, std::milli>(posted - started_).count();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  }
  // The longest wait in milliseconds.
  double stopMs() {
    running_ = false;
    thread_.join();
    return static_cast<double>(longest_) / 1000.0;
  }
  // When it began, in milliseconds from start().
  double longestAtMs() const { return longestAtMs_; }

 private:
  std::atomic<bool> running_{false};
  Clock::time_point started_;
  int64_t longest_ = 0;
  double longestAtMs_ = 0;
  std::thread thread_;
};

void runLoopUntil(const std::function<bool()>& done) {
  while (!done()) juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
}

double cliMs(const juce::StringArray& args) {
  juce::ChildProcess cli;
  const auto start = Clock::now();
  if (!cli.start(args)) return -1;
  cli.readAllProcessOutput();
  cli.waitForProcessToFinish(600000);
  return cli.getExitCode() == 0 ? msSince(start) : -1;
}

void BM_BackupThroughTheWindow(benchmark::State& state) {
  juce::ScopedJuceInitialiser_GUI juce;
  const auto home = juce::File::getSpecialLocation(juce::File::tempDirectory)
                        .getNonexistentChildFile("corvantide-window-bench", "", false);
  home.createDirectory();
  const auto backup = home.getChildFile("window.corvagrdbackup");
  const auto cli = juce::File::getSpecialLocation(juce::File::currentExecutableFile)
                       .getSiblingFile("corvantide-manager-cli")
                       .getFullPathName();
  for (auto _ : state) {
    ManagerProcessor processor;
    juce::Component owner;
    AlertLookAndFeel look;
    GivenFileDialogs dialogs(owner, look, backup.getFullPathName().toStdString());
    ManagerWindowSetup setup;
    ConnectionOptions options;
    options.unitOptions = kUnit;
    const auto ports = giveWindowPorts(setup, options);
    setup.folders = ManagerFolders::under(home.getChildFile("Documents"), home.getChildFile(".config"));
    setup.usableArea = [] { return std::optional<juce::Rectangle<int>>({0, 0, 1440, 900}); };
    setup.dialogs = &dialogs;
    auto window = std::make_unique<ManagerEditor>(processor, std::move(setup));
    // A plain window of its own on the screen (no host around it, so no
    // title bar either): what is measured is the editor.
    window->addToDesktop(0);
    window->setVisible(true);
    auto& engine = window->connection().engine();
    const auto idle = [&] { return engine.idle() && !engine.transferState().dialogOpen(); };
    runLoopUntil([&] { return window->connection().unitInfo().complete() && idle(); });
    // The right browser reads a bank of the unit as it turns to it.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(500);
    runLoopUntil(idle);

    std::vector<double> windowMs, stallMs, stallAtMs, cliBackupMs, cliConnectMs;
    // One for every run: a call posted in one run may wait into the next.
    StallWatch watch;
    for (int run = 0; run < runs; ++run) {
      watch.start();
      const auto start = Clock::now();
      window->toolButtonPressed(ToolButton::Backup);
      runLoopUntil([&] { return engine.transferState().dialogOpen(); });
      runLoopUntil(idle);
      windowMs.push_back(msSince(start));
      stallMs.push_back(watch.stopMs());
      stallAtMs.push_back(watch.longestAtMs());

      const auto file = home.getChildFile("cli.corvagrdbackup").getFullPathName();
      cliBackupMs.push_back(cliMs({cli, "backup", file, "--virtual", kUnit}));
      cliConnectMs.push_back(cliMs({cli, "info", "--virtual", kUnit}));
    }
    window.reset();
    const double windowTime = median(windowMs);
    const double cliTime = median(cliBackupMs) - median(cliConnectMs);
    state.SetIterationTime(windowTime / 1000);
    state.counters["window_ms"] = windowTime;
    state.counters["cli_backup_ms"] = cliTime;
    state.counters["cli_run_ms"] = median(cliBackupMs);
    state.counters["cli_connect_ms"] = median(cliConnectMs);
    state.counters["x_cli"] = windowTime / cliTime;
    state.counters["x_cli_bound"] = 1.1;
    const auto worst = std::max_element(stallMs.begin(), stallMs.end());
    state.counters["stall_max_ms"] = *worst;
    // Where in its backup the longest stall began.
    state.counters["stall_at_ms"] = stallAtMs[static_cast<size_t>(worst - stallMs.begin())];
    state.counters["stall_bound_ms"] = 50;
    if (!backup.existsAsFile()) state.SkipWithError("no backup written");
  }
  home.deleteRecursively();
}

BENCHMARK(BM_BackupThroughTheWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  constexpr const char* kRunsFlag = "--runs=";
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], kRunsFlag, std::strlen(kRunsFlag)) == 0) {
      runs = std::max(1, std::atoi(argv[i] + std::strlen(kRunsFlag)));
      std::copy(argv + i + 1, argv + argc + 1, argv + i);
      --argc;
      --i;
    }
  MakeWindowManagerAtoms();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

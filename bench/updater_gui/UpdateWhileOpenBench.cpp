// SPDX-License-Identifier: GPL-3.0-or-later
// updater_gui_bench FLASH [ROUNDS]: on the X screen of DISPLAY (an Xvfb
// started by run.sh), writes a package with a 32 MiB component into the
// simulated unit through the Windows-style window (the program's own window
// and logic, in this process), and the same package with corvantide-flash
// flash (FLASH), in turns. Reports:
// - the message thread's longest stall during the window's updates, as the
//   lateness of a 10 ms timer (bound: 50 ms);
// - the update's time in the window against corvantide-flash's. Each is
//   taken net of the same run with a 1-byte package (the program's start and
//   end for the command line, the selection and boxes for the window), so
//   the ratio compares the updates themselves (bound: 1.1).
// Medians of ROUNDS runs (default 5).
#include <fcntl.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "package/PackageWriter.h"
#include "sim/update/SimulatedLink.h"
#include "updater_widgets/UpdaterFont.h"
#include "updater_win/UpdaterLog.h"
#include "updater_win/gui/UpdaterWindow.h"

extern char** environ;

// WindowManagerAtoms.cpp (X11's names clash with JUCE's).
void MakeWindowManagerAtoms();

namespace corvantide {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

class LatenessTimer final : public juce::Timer {
 public:
  static constexpr int kInterval = 10;
  void begin() {
    last_ = Clock::now();
    worst_ = 0.0;
    startTimer(kInterval);
  }
  double end() {
    stopTimer();
    return worst_;
  }
  void timerCallback() override {
    const Clock::time_point now = Clock::now();
    worst_ = std::max(worst_, Ms(now - last_) - kInterval);
    last_ = now;
  }

 private:
  Clock::time_point last_;
  double worst_ = 0.0;
};

void WritePackage(const fs::path& path, size_t size) {
  std::string bytes = EncodeHeader(1) + EncodeRecordHead("R8 voice", "1.0", static_cast<int32_t>(size));
  std::mt19937 random(7);
  for (size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>(random()));
  std::FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
}

struct WindowRun {
  double ms;
  double worstStall;
};

// The package selected and START UPDATE pressed in the window, until the
// finished box is up.
WindowRun RunWindow(const fs::path& package) {
  sim::UpdateModeUnit unit;
  UpdaterWindow::Setup setup;
  setup.makeLinks = [&unit](const Alert&) { return sim::SimulatedLinkFactory(unit); };
  setup.log = AppendToLog;
  UpdaterWindow window(std::move(setup));
  LatenessTimer timer;
  juce::MessageManager::getInstance()->runDispatchLoopUntil(200);
  timer.begin();
  const Clock::time_point start = Clock::now();
  window.choose(package.string());
  window.logic().onStartUpdate();
  while (window.boxes().current() == nullptr) juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
  const double ms = Ms(Clock::now() - start);
  const double stall = timer.end();
  if (!window.logic().results().finished) {
    std::fprintf(stderr, "updater_gui_bench: the window's update did not finish\n");
    std::exit(1);
  }
  return {ms, stall};
}

double RunCommandLine(const std::string& flash, const fs::path& package) {
  const std::string path = package.string();
  const char* argv[] = {flash.c_str(), "flash", path.c_str(), "--simulate", "FS", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const Clock::time_point start = Clock::now();
  if (posix_spawn(&pid, flash.c_str(), &actions, nullptr, const_cast<char**>(argv), environ) != 0) {
    std::perror("posix_spawn");
    std::exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const double ms = Ms(Clock::now() - start);
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "updater_gui_bench: corvantide-flash flash failed\n");
    std::exit(1);
  }
  return ms;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

int Run(const std::string& flash, int rounds) {
  const juce::ScopedJuceInitialiser_GUI gui;
  UpdaterFont::install();
  const fs::path folder = fs::temp_directory_path() / ("updater_gui_bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path big = folder / "fw-32MiB.dat", tiny = folder / "fw-1B.dat";
  WritePackage(big, 32u << 20);
  WritePackage(tiny, 1);

  std::vector<double> windowNet, flashNet, stalls;
  RunWindow(tiny);  // warms the caches
  for (int i = 0; i < rounds; ++i) {
    const WindowRun windowBig = RunWindow(big);
    const WindowRun windowTiny = RunWindow(tiny);
    const double flashBig = RunCommandLine(flash, big), flashTiny = RunCommandLine(flash, tiny);
    windowNet.push_back(windowBig.ms - windowTiny.ms);
    flashNet.push_back(flashBig - flashTiny);
    stalls.push_back(windowBig.worstStall);
    std::printf("  round %d: window %.1f ms (1 B: %.1f), flash %.1f ms (1 B: %.1f), longest stall %.1f ms\n",
                i + 1, windowBig.ms, windowTiny.ms, flashBig, flashTiny, windowBig.worstStall);
  }
  fs::remove_all(folder);

  const double w = Median(windowNet), f = Median(flashNet);
  const double worst = *std::max_element(stalls.begin(), stalls.end());
  std::printf("32 MiB component into the simulated unit, medians of %d rounds in turns:\n", rounds);
  std::printf("  update in the window          %8.1f ms\n", w);
  std::printf("  corvantide-flash flash        %8.1f ms\n", f);
  std::printf("  ratio %.3f (bound 1.10): %s\n", w / f, w / f <= 1.1 ? "met" : "MISSED");
  std::printf("  message thread's longest stall %.1f ms, median of the rounds' %.1f ms (bound 50): %s\n",
              worst, Median(stalls), worst <= 50.0 ? "met" : "MISSED");
  return 0;
}

}  // namespace
}  // namespace corvantide

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: updater_gui_bench FLASH [ROUNDS]\n");
    return 2;
  }
  MakeWindowManagerAtoms();
  return corvantide::Run(argv[1], argc > 2 ? std::atoi(argv[2]) : 5);
}

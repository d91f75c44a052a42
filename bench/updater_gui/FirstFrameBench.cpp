// SPDX-License-Identifier: GPL-3.0-or-later
// first_frame_bench PROGRAM MINIMAL [ROUNDS [TITLE X Y [ARGS...]]]: on the X
// screen of DISPLAY (an Xvfb started by run.sh), starts a window program
// (the Windows-style updater window unless TITLE names another, started
// with ARGS) and a minimal JUCE window built the same way, in turns, and
// measures from the start of each program to its first painted frame: the
// first moment the pixel at (X, Y) of its window (8, 390 by default) shows
// what the program paints there. Prints the medians (with the processor
// seconds each had used by its first frame) and their ratio against the
// goal of 1.2.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/ProcessTimes.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

std::optional<Window> FindWindow(Display* display, const std::string& title) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
    return std::nullopt;
  std::optional<Window> found;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
      continue;
    // JUCE's WM_NAME is UTF8_STRING, which XFetchName does not read.
    XTextProperty name{};
    if (XGetWMName(display, children[i], &name) && name.value) {
      if (title == std::string(reinterpret_cast<char*>(name.value), name.nitems)) found = children[i];
      XFree(name.value);
    }
  }
  if (children) XFree(children);
  return found;
}

// The pixel at (x, y) of the window, when the window is viewable.
std::optional<unsigned long> Pixel(Display* display, Window window, int x, int y) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
    return std::nullopt;
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

// The measured program has shown what it was asked to: it goes.
void End(pid_t pid) {
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}

struct LaunchTimes {
  double ms;
  double cpuSeconds;
};

// Milliseconds from the start of the program to the first frame in which
// the pixel at (x, y) of its window is the colour it paints there, and the
// processor time it had used by then.
// A program and its arguments, as posix_spawn takes them.
struct Command {
  std::vector<char*> argv;
  const char* program() const { return argv.front(); }
};

Command CommandOf(char* program, char** args = nullptr, int count = 0) {
  Command command{{program}};
  command.argv.insert(command.argv.end(), args, args + count);
  command.argv.push_back(nullptr);
  return command;
}

pid_t Spawn(const Command& command) {
  pid_t pid = 0;
  if (posix_spawn(&pid, command.program(), nullptr, nullptr, command.argv.data(), environ) != 0) {
    std::perror("posix_spawn");
    std::exit(1);
  }
  return pid;
}

LaunchTimes Launch(Display* display, const Command& command, const std::string& title, int x, int y,
                   unsigned long painted) {
  const Clock::time_point start = Clock::now();
  const pid_t pid = Spawn(command);
  double elapsed = -1.0, cpu = -1.0;
  std::optional<Window> window;
  while (Clock::now() - start < std::chrono::seconds(20)) {
    if (!window) window = FindWindow(display, title);
    if (window) {
      const std::optional<unsigned long> pixel = Pixel(display, *window, x, y);
      if (pixel && *pixel == painted) {
        elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        cpu = corvantide::bench::processorSeconds(pid);
        break;
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  End(pid);
  if (elapsed < 0) {
    std::fprintf(stderr, "%s: no painted frame within 20 s\n", command.program());
    std::exit(1);
  }
  return {elapsed, cpu};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: first_frame_bench PROGRAM MINIMAL [ROUNDS [TITLE X Y [ARGS...]]]\n");
    return 2;
  }
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 11;
  const std::string title = argc > 6 ? argv[4] : "Corvantide Updater";
  const Command measured = argc > 6 ? CommandOf(argv[1], argv + 7, argc - 7) : CommandOf(argv[1]);
  const Command yardstick = CommandOf(argv[2]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "first_frame_bench: no display (run bench/updater_gui/run.sh)\n");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);
  // What each paints at the sample point: the program's picture there (for
  // the updater its background below its menu button), sampled once from a
  // finished frame; the minimal window's one colour.
  const int x = argc > 6 ? std::atoi(argv[5]) : 8, y = argc > 6 ? std::atoi(argv[6]) : 390;
  std::vector<double> measuredMs, minimal, measuredCpu, minimalCpu;
  unsigned long background = 0;
  {
    // A first run finds the colour and warms the file cache for both.
    const pid_t pid = Spawn(measured);
    std::optional<Window> window;
    // A first start under Wine on a busy machine takes seconds.
    for (int i = 0; i < 2000 && !window; ++i) {
      window = FindWindow(display, title);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    if (window) background = Pixel(display, *window, x, y).value_or(0);
    End(pid);
    if (!window) {
      std::fprintf(stderr, "%s: no window titled \"%s\" within 20 s\n", measured.program(), title.c_str());
      return 1;
    }
    Launch(display, yardstick, "Minimal JUCE window", x, y, 0x336699);
  }
  for (int i = 0; i < rounds; ++i) {
    const LaunchTimes u = Launch(display, measured, title, x, y, background);
    const LaunchTimes m = Launch(display, yardstick, "Minimal JUCE window", x, y, 0x336699);
    measuredMs.push_back(u.ms);
    measuredCpu.push_back(u.cpuSeconds);
    minimal.push_back(m.ms);
    minimalCpu.push_back(m.cpuSeconds);
  }
  const double u = Median(measuredMs), m = Median(minimal);
  std::printf("launch to first painted frame, medians of %d runs in turns:\n", rounds);
  std::printf("  %-21s %8.1f ms, %.3f s CPU (worst %.1f ms)\n", title.c_str(), u, Median(measuredCpu),
              *std::max_element(measuredMs.begin(), measuredMs.end()));
  std::printf("  minimal JUCE window   %8.1f ms, %.3f s CPU (worst %.1f ms)\n", m, Median(minimalCpu),
              *std::max_element(minimal.begin(), minimal.end()));
  std::printf("  ratio %.2fx (goal <= 1.2x): %s\n", u / m, u / m <= 1.2 ? "met" : "MISSED");
  XCloseDisplay(display);
  return 0;
}

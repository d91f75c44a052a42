// SPDX-License-Identifier: GPL-3.0-or-later
// first_frame_bench UPDATER MINIMAL [ROUNDS]: on the X screen of DISPLAY
// (an Xvfb started by run.sh), starts the Windows-style updater window and a
// minimal JUCE window built the same way, in turns, and measures from the
// start of each program to its first painted frame: the first moment a
// pixel of its window shows what the program paints there. Prints the
// medians (with the processor seconds each had used by its first frame) and
// their ratio against the goal of 1.2.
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
LaunchTimes Launch(Display* display, const std::string& program, const std::string& title, int x, int y,
                   unsigned long painted) {
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = 0;
  const Clock::time_point start = Clock::now();
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    std::perror("posix_spawn");
    std::exit(1);
  }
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
    std::fprintf(stderr, "%s: no painted frame within 20 s\n", program.c_str());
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
    std::fprintf(stderr, "usage: first_frame_bench UPDATER MINIMAL [ROUNDS]\n");
    return 2;
  }
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 11;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "first_frame_bench: no display (run bench/updater_gui/run.sh)\n");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);
  // What each paints at the sample point: the updater's background picture
  // below its menu button (sampled once from a finished frame), the minimal
  // window's one colour.
  const int x = 8, y = 390;
  std::vector<double> updater, minimal, updaterCpu, minimalCpu;
  unsigned long background = 0;
  {
    // A first run finds the colour and warms the file cache for both.
    char* args[] = {argv[1], nullptr};
    pid_t pid = 0;
    posix_spawn(&pid, argv[1], nullptr, nullptr, args, environ);
    std::optional<Window> window;
    for (int i = 0; i < 400 && !window; ++i) {
      window = FindWindow(display, "Corvantide Updater");
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    if (window) background = Pixel(display, *window, x, y).value_or(0);
    End(pid);
    Launch(display, argv[2], "Minimal JUCE window", x, y, 0x336699);
  }
  for (int i = 0; i < rounds; ++i) {
    const LaunchTimes u = Launch(display, argv[1], "Corvantide Updater", x, y, background);
    const LaunchTimes m = Launch(display, argv[2], "Minimal JUCE window", x, y, 0x336699);
    updater.push_back(u.ms);
    updaterCpu.push_back(u.cpuSeconds);
    minimal.push_back(m.ms);
    minimalCpu.push_back(m.cpuSeconds);
  }
  const double u = Median(updater), m = Median(minimal);
  std::printf("launch to first painted frame, medians of %d runs in turns:\n", rounds);
  std::printf("  corvantide-updater    %8.1f ms, %.3f s CPU (worst %.1f ms)\n", u, Median(updaterCpu),
              *std::max_element(updater.begin(), updater.end()));
  std::printf("  minimal JUCE window   %8.1f ms, %.3f s CPU (worst %.1f ms)\n", m, Median(minimalCpu),
              *std::max_element(minimal.begin(), minimal.end()));
  std::printf("  ratio %.2fx (goal <= 1.2x): %s\n", u / m, u / m <= 1.2 ? "met" : "MISSED");
  XCloseDisplay(display);
  return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// first_paint TITLE PROGRAM [ARGS...]
// Starts PROGRAM and prints how many milliseconds passed until its window
// titled TITLE first showed a painted frame: the first damage of the window
// after it was mapped that covers at least half of it (the program drawing
// its whole content, not the server clearing a background); beside it the
// processor seconds the program had used by then. Watches the X server
// itself, so the program needs no hook of its own. Ends the program after.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "bench/ProcessTimes.h"

namespace {

// The window's title; JUCE writes it as UTF8_STRING, which XFetchName does
// not return, so the property is read whatever its encoding.
std::string nameOf(Display* display, Window window) {
  XTextProperty property{};
  if (XGetWMName(display, window, &property) == 0 || property.value == nullptr) return {};
  std::string text;
  if (property.format == 8) text.assign(reinterpret_cast<const char*>(property.value), property.nitems);
  XFree(property.value);
  return text;
}

// Windows come and go while they are watched: an input-only window has no
// damage to report and a short-lived one may be gone before it is asked.
// Neither is the window looked for, so their errors are passed over.
int ignoreError(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: first_paint TITLE PROGRAM [ARGS...]\n");
    return 2;
  }
  const std::string title = argv[1];
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "first_paint: no display\n");
    return 1;
  }
  int damageEvent = 0, damageError = 0;
  if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
    std::fprintf(stderr, "first_paint: the X server has no DAMAGE extension\n");
    return 1;
  }
  XSetErrorHandler(ignoreError);
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execv(argv[2], argv + 2);
    _exit(127);
  }
  std::set<Window> mapped;
  double ms = -1;
  while (ms < 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == CreateNotify) {
      // Damage is watched from the window's creation, before it can draw.
      XDamageCreate(display, event.xcreatewindow.window, XDamageReportRawRectangles);
      XSelectInput(display, event.xcreatewindow.window, StructureNotifyMask | PropertyChangeMask);
    } else if (event.type == MapNotify) {
      mapped.insert(event.xmap.window);
    } else if (event.type == damageEvent + XDamageNotify) {
      const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
      const bool half =
          2 * damage.area.width * damage.area.height >= damage.geometry.width * damage.geometry.height;
      if (mapped.count(damage.drawable) != 0 && half && nameOf(display, damage.drawable) == title)
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
  }
  std::printf("%.1f %.3f\n", ms, corvantide::bench::processorSeconds(child));
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  XCloseDisplay(display);
  return 0;
}

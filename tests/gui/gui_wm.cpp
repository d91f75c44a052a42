// SPDX-License-Identifier: GPL-3.0-or-later
// gui_wm: the two things the window tests need of a window manager, which an
// Xvfb screen does not run (and xdotool does not do).
//   gui_wm atoms         makes the atoms of the close protocol; JUCE offers
//                        the protocol only when they exist as it starts
//   gui_wm close WINDOW  asks a top-level window to close, as a close box
//                        does (a WM_DELETE_WINDOW client message)
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int usage() {
  std::fprintf(stderr, "usage: gui_wm atoms | gui_wm close WINDOW\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const bool atoms = argc == 2 && std::strcmp(argv[1], "atoms") == 0;
  const bool close = argc == 3 && std::strcmp(argv[1], "close") == 0;
  if (!atoms && !close) return usage();
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "gui_wm: no display\n");
    return 1;
  }
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  Status done = 1;
  if (close) {
    const Window window = std::strtoul(argv[2], nullptr, 0);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    done = XSendEvent(display, window, False, NoEventMask, &event);
  }
  XSync(display, False);
  XCloseDisplay(display);
  return done ? 0 : 1;
}

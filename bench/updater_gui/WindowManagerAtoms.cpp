// SPDX-License-Identifier: GPL-3.0-or-later
// JUCE's window code asks for WM_STATE only if a window manager made it; on
// a screen without one it asks with no atom. A JUCE program's own start-up
// forgives the X error that follows, a process that starts JUCE itself does
// not: so the atom is made first.
#include <X11/Xlib.h>

void MakeWindowManagerAtoms() {
  if (Display* display = XOpenDisplay(nullptr)) {
    XInternAtom(display, "WM_STATE", False);
    XCloseDisplay(display);
  }
}

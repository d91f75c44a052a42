// SPDX-License-Identifier: GPL-3.0-or-later
// JUCE's own X declarations, for its display connection and its lock.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "window_events/QueuedXEvents.h"

namespace corvantide {
namespace {

using juce::X11Symbols;

::Display* connection() {
  // Null until JUCE has made its X window system, so nothing here opens a display connection of
  // its own.
  return juce::XWindowSystem::getInstanceWithoutCreating() != nullptr
             ? juce::XWindowSystem::getInstanceWithoutCreating()->getDisplay()
             : nullptr;
}

}  // namespace

QueuedXEvents::QueuedXEvents(juce::Component& mainWindow) : mainWindow_(mainWindow) {
  ::Display* display = connection();
  // Without a display the timer is never started, so timerCallback never runs on this object.
  if (display == nullptr) return;
  juce::XWindowSystemUtilities::ScopedXLock lock;
  // With False, the server creates the atom if it does not exist yet, so the name always maps to
  // one atom.
  wakeAtom_ = X11Symbols::getInstance()->xInternAtom(display, "_CORVANTIDE_WAKE", False);
  startTimer(kLookMs);
}

QueuedXEvents::~QueuedXEvents() {
  stopTimer();
}

void QueuedXEvents::timerCallback() {
  ::Display* display = connection();
  auto* peer = mainWindow_.getPeer();
  if (display == nullptr || peer == nullptr) return;
  juce::XWindowSystemUtilities::ScopedXLock lock;
  // QueuedAlready counts only events already read into Xlib's own queue, without reading or
  // flushing; zero means none wait there.
  if (X11Symbols::getInstance()->xEventsQueued(display, QueuedAlready) == 0) return;
  XEvent wake{};
  wake.xclient.type = ClientMessage;
  wake.xclient.window = reinterpret_cast<::Window>(peer->getNativeHandle());
  wake.xclient.message_type = wakeAtom_;
  wake.xclient.format = 32;
  // With an empty event mask, the server delivers the message to the client that created the
  // window, giving this connection new input to read.
  X11Symbols::getInstance()->xSendEvent(display, wake.xclient.window, False, NoEventMask, &wake);
  // Sends the request now instead of leaving it in Xlib's output buffer.
  X11Symbols::getInstance()->xFlush(display);
}

}  // namespace corvantide

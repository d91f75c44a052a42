// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// JUCE reads the X server's events when the connection's socket becomes
// readable. An X call that waits for a reply (the pointer's position a
// tooltip asks for, a window's attributes) reads every event that arrived
// before the reply into Xlib's own queue; the socket is then empty, and
// JUCE does not look again until another event arrives. With none coming
// (the pointer still, a close asked for by the window manager, keys typed
// by another program) the queued event waits for ever: a window that does
// not close when asked.
//
// This looks at Xlib's queue ten times a second (memory only, no round
// trip) and, when an event waits there, sends the program's main window an
// event of its own that means nothing; its arrival makes the socket
// readable, and JUCE reads the whole queue. On Windows it does nothing.
#include <juce_gui_basics/juce_gui_basics.h>

namespace corvantide {

class QueuedXEvents : private juce::Timer {
 public:
  explicit QueuedXEvents(juce::Component& mainWindow);
  ~QueuedXEvents() override;
  QueuedXEvents(const QueuedXEvents&) = delete;
  QueuedXEvents& operator=(const QueuedXEvents&) = delete;

 private:
  static constexpr int kLookMs = 100;

  void timerCallback() override;

  juce::Component& mainWindow_;
  unsigned long wakeAtom_ = 0;
};

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
// gtest before X's headers, whose macros (None) break its names.
#include <gtest/gtest.h>

#include <functional>

// JUCE's own X declarations, for its display connection and its lock.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "window_events/QueuedXEvents.h"

namespace corvantide {
namespace {

using juce::X11Symbols;

// A top-level window of the system's, without JUCE's title bar (whose
// frame JUCE asks a window manager about; the screen has none).
class ClosableWindow final : public juce::Component {
 public:
  ClosableWindow() {
    setSize(200, 100);
    addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
    setVisible(true);
  }
  void userTriedToCloseWindow() override { closed = true; }
  bool closed = false;
};

bool runUntil(const std::function<bool()>& done, int limitMs) {
  for (int waited = 0; waited < limitMs && !done(); waited += 10)
    juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
  return done();
}

// What a window manager's close box does, from a connection of its own.
void askToCloseFromAnotherClient(::Window window) {
  auto* x = X11Symbols::getInstance();
  ::Display* other = x->xOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = x->xInternAtom(other, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(x->xInternAtom(other, "WM_DELETE_WINDOW", False));
  x->xSendEvent(other, window, False, NoEventMask, &close);
  x->xSync(other, False);
  x->xCloseDisplay(other);
}

// A round trip of the program's own, as a tooltip asking for the pointer
// makes: Xlib reads the close that came before the reply into its queue.
void roundTrip() {
  juce::XWindowSystemUtilities::ScopedXLock lock;
  X11Symbols::getInstance()->xSync(juce::XWindowSystem::getInstance()->getDisplay(), False);
}

TEST(QueuedXEvents, ACloseThatARoundTripReadIntoXlibsQueueStillReachesTheWindow) {
  juce::ScopedJuceInitialiser_GUI juce;
  // As in JUCE's programs: an X error (JUCE asks for window-manager
  // properties the bare screen lacks) is no reason to end. (The handler is
  // set once JUCE has opened the display and found Xlib's functions.)
  ASSERT_NE(juce::XWindowSystem::getInstance()->getDisplay(), nullptr);
  X11Symbols::getInstance()->xSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
  ClosableWindow window;
  // Mapped, exposed and painted: no event of the window's own comes later.
  runUntil([] { return false; }, 500);

  askToCloseFromAnotherClient(reinterpret_cast<::Window>(window.getPeer()->getNativeHandle()));
  roundTrip();
  // Left alone, the close waits in the queue while nothing else arrives.
  ASSERT_FALSE(runUntil([&] { return window.closed; }, 400)) << "the close was read without help";

  QueuedXEvents watch(window);
  EXPECT_TRUE(runUntil([&] { return window.closed; }, 1000));
}

}  // namespace
}  // namespace corvantide

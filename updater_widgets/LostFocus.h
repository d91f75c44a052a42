// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// JUCE decides whether its window has the keyboard focus by asking the X
// server when the focus event arrives. When a window manager moves the focus
// away and back while JUCE looks, JUCE can end up with a window that gets
// every key but no control of it focused: keys then go to the window itself,
// and none of them (Tab included) does anything.
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace corvantide {

// For a top-level window's keyPressed: a key that reaches the window while no
// control of it has the focus. focusControl gives a sensible control of the
// window the focus; the key then goes to that control as if it had had the
// focus all along. False when the window has a focused control already or
// none took the focus: the key is the window's own to handle.
bool PassKeyToRefocusedControl(juce::Component& window, const juce::KeyPress& key,
                               const std::function<void()>& focusControl);

}  // namespace corvantide

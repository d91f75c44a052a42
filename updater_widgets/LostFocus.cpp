// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_widgets/LostFocus.h"

namespace corvantide {
namespace {

bool HasFocusedControl(juce::Component& window) {
  juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
  return focused != nullptr && window.isParentOf(focused);
}

}  // namespace

bool PassKeyToRefocusedControl(juce::Component& window, const juce::KeyPress& key,
                               const std::function<void()>& focusControl) {
  if (HasFocusedControl(window) || !focusControl) return false;
  focusControl();
  juce::ComponentPeer* peer = window.getPeer();
  // Dispatched from the focused control on, up to the window, which has a
  // focused control now and so does not come back here.
  return HasFocusedControl(window) && peer != nullptr && peer->handleKeyPress(key);
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_widgets/UpdaterFrame.h"

#include <utility>

#include "updater_widgets/LostFocus.h"

namespace corvantide {

// The background is black, and the title bar has only a close button.
UpdaterFrame::UpdaterFrame(const juce::String& title, juce::Component* content, std::function<void()> closing,
                           BoxQueue& boxes)
    : juce::DocumentWindow(title, juce::Colours::black, juce::DocumentWindow::closeButton),
      closing_(std::move(closing)),
      boxes_(boxes) {
  setUsingNativeTitleBar(true);
  setResizable(false, false);
  // When the window gets the focus, its first button takes it.
  setWantsKeyboardFocus(false);
  // The window owns the content and resizes to fit the content's size.
  setContentOwned(content, true);
}

void UpdaterFrame::closeButtonPressed() {
  // Only calls closing; whether and when the window goes is up to that callback.
  closing_();
}

// A key that reaches the window while no control has the focus is first passed to the control that
// BoxQueue's focusOwner focuses. Otherwise the window handles it.
bool UpdaterFrame::keyPressed(const juce::KeyPress& key) {
  return PassKeyToRefocusedControl(*this, key, [this] { boxes_.focusOwner(); }) ||
         juce::DocumentWindow::keyPressed(key);
}

// The base class is updated first, then BoxQueue, which may be waiting for the focus to return
// here before running onAllClosed.
void UpdaterFrame::focusOfChildComponentChanged(FocusChangeType cause) {
  juce::DocumentWindow::focusOfChildComponentChanged(cause);
  boxes_.ownerFocusChanged();
}

}  // namespace corvantide

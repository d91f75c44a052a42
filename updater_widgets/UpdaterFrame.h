// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "updater_widgets/BoxWindow.h"

namespace corvantide {

// An update window's content on the desktop, in a window with the system's
// title bar and a fixed size; closing it calls `closing`. `boxes`: those
// that open over it, told where the focus goes.
class UpdaterFrame final : public juce::DocumentWindow {
 public:
  UpdaterFrame(const juce::String& title, juce::Component* content, std::function<void()> closing,
               BoxQueue& boxes);

  void closeButtonPressed() override;
  bool keyPressed(const juce::KeyPress& key) override;
  void focusOfChildComponentChanged(FocusChangeType cause) override;

 private:
  std::function<void()> closing_;
  BoxQueue& boxes_;
};

}  // namespace corvantide

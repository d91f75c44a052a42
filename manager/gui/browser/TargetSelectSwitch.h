// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The source switch of a location selector: state 0 shows the computer, 1
// the unit. A button: a click, Space or Return flips it. Drawn with vector
// paths (a screen and a keyboard), the active side in the manager's gold.
#include <juce_gui_basics/juce_gui_basics.h>

namespace corvantide {

class TargetSelectSwitch : public juce::Button {
 public:
  TargetSelectSwitch();

  int state() const { return getToggleState() ? 1 : 0; }
  void setState(int state, juce::NotificationType notification);

  void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
};

}  // namespace corvantide

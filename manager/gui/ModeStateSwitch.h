// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The single/multi mode selector (62 x 70 in the design space), shown only
// while a Grande is connected. A click, or Space or Return while it has the
// keyboard focus, asks for the other mode through onModeChosen; the window
// decides and sets the mode it settled on with setMulti.
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace corvantide {

class ModeStateSwitch : public juce::Button {
 public:
  static constexpr const char* kTooltip =
      "Single/Multi Mode Selector - Switch mode to manage patches and parts separately.";

  ModeStateSwitch();

  bool isMulti() const { return multi_; }
  // Shows the mode; tells nobody.
  void setMulti(bool multi);
  void setLargeIcons(bool large);

  // The mode the user asked for.
  std::function<void(bool multi)> onModeChosen;

  void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

 private:
  void clicked() override;

  bool multi_ = false;
  bool large_ = true;
};

}  // namespace corvantide

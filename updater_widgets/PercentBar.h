// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A progress bar of 0..100 percent: a track, the left part filled, and an
// optional sunken frame.
#include <juce_gui_basics/juce_gui_basics.h>

namespace corvantide {

struct PercentBarLook {
  juce::Colour track;
  juce::Colour fill;
  bool sunkenFrame = false;  // the classic control's one-pixel frame
};

class PercentBar final : public juce::Component {
 public:
  explicit PercentBar(PercentBarLook look) : look_(look) {}

  // Clamped to 0..100.
  void setPercent(int percent);
  int percent() const { return percent_; }

  void paint(juce::Graphics& g) override;

 private:
  PercentBarLook look_;
  int percent_ = 0;
};

}  // namespace corvantide

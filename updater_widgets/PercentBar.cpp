// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_widgets/PercentBar.h"

#include <algorithm>

namespace corvantide {

// Out-of-range values are clamped, so 150 becomes 100. The bar repaints only when the value
// changes.
void PercentBar::setPercent(int percent) {
  percent = std::clamp(percent, 0, 100);
  if (percent == percent_) return;
  percent_ = percent;
  repaint();
}

void PercentBar::paint(juce::Graphics& g) {
  juce::Rectangle<int> area = getLocalBounds();
  // Each frame line takes one pixel off the area, so the track and fill draw inside the frame.
  if (look_.sunkenFrame) {
    g.setColour(juce::Colour(0xFFA0A0A0));
    g.fillRect(area.removeFromTop(1));
    g.fillRect(area.removeFromLeft(1));
    g.setColour(juce::Colours::white);
    g.fillRect(area.removeFromBottom(1));
    g.fillRect(area.removeFromRight(1));
  }
  g.setColour(look_.track);
  g.fillRect(area);
  g.setColour(look_.fill);
  // Integer division rounds down: on a 198-pixel track, 50% fills 99 pixels and 1% fills 1.
  g.fillRect(area.withWidth(area.getWidth() * percent_ / 100));
}

}  // namespace corvantide

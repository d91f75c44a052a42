// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/WindowPlacement.h"

#include "manager/gui/ScaleChoice.h"

namespace corvantide::WindowPlacement {

juce::Rectangle<int> windowSize(int index, juce::BorderSize<int> frame) {
  // In whole tenths, so that 900 at 110 % is 990 and not a pixel more; a part
  // of a pixel still takes a pixel on the screen.
  const int tenths = ScaleChoice::tenthsOf(index);
  const auto scaled = [tenths](int length) { return (length * tenths + 9) / 10; };
  return {scaled(ScaleChoice::kDesignWidth + frame.getLeftAndRight()),
          scaled(ScaleChoice::kDesignHeight + frame.getTopAndBottom())};
}

int largestFittingEntry(int index, juce::Rectangle<int> area, juce::BorderSize<int> frame) {
  for (; index > 0; --index) {
    const auto size = windowSize(index, frame);
    if (size.getWidth() <= area.getWidth() && size.getHeight() <= area.getHeight()) break;
  }
  return index;
}

juce::Point<int> placeWithin(juce::Rectangle<int> window, juce::Rectangle<int> area) {
  const int x = juce::jmax(area.getX(), juce::jmin(window.getX(), area.getRight() - window.getWidth()));
  const int y = juce::jmax(area.getY(), juce::jmin(window.getY(), area.getBottom() - window.getHeight()));
  return {x, y};
}

}  // namespace corvantide::WindowPlacement

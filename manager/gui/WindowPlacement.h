// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the manager's window goes on the screen. The window is the design
// space scaled by the size entry plus the frame around it (JUCE's title bar
// and border, which scale with it); the whole window lies within the
// display's usable area whenever it can.
#include <juce_graphics/juce_graphics.h>

namespace corvantide::WindowPlacement {

// The window's size at a size entry, in pixels at scale 1; `frame` is in
// design units.
juce::Rectangle<int> windowSize(int index, juce::BorderSize<int> frame);

// The largest entry up to `index` whose window fits `area`; the smallest
// entry (0) when none does.
int largestFittingEntry(int index, juce::Rectangle<int> area, juce::BorderSize<int> frame);

// The top left corner for `window`, as near its own as can be: moved left
// and up until it ends within `area`, but never left of or above the area,
// so that the title bar stays on the screen.
juce::Point<int> placeWithin(juce::Rectangle<int> window, juce::Rectangle<int> area);

}  // namespace corvantide::WindowPlacement

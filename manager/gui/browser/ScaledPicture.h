// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture drawn once at the screen's pixel scale and copied onto the
// screen after that, until what it shows or the scale changes: a grid
// repaints more often (a selection, a drag passing over it) than its badges
// or a cell's name change. Text and shapes stay crisp at every scale
// because the picture is drawn at the physical pixel size. The picture is
// opaque (on the grid's black), so copying it blends nothing.
#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace corvantide {

class ScaledPicture {
 public:
  // Draws the picture of `key` into `area` of `g`, rendering it first with
  // `render` (in the area's own coordinates, on `ground`) when the key, the
  // area's size or the scale changed.
  void draw(juce::Graphics& g, juce::Rectangle<int> area, const juce::String& key, juce::Colour ground,
            const std::function<void(juce::Graphics&)>& render);
  // Lets the picture go; the next draw renders it again.
  void release() { image_ = {}; }

 private:
  juce::Image image_;
  juce::String key_;
  juce::Point<int> size_;
  float scale_ = 0;
};

}  // namespace corvantide

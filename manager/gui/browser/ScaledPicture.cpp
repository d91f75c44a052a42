// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/browser/ScaledPicture.h"

namespace corvantide {

void ScaledPicture::draw(juce::Graphics& g, juce::Rectangle<int> area, const juce::String& key,
                         juce::Colour ground, const std::function<void(juce::Graphics&)>& render) {
  if (area.isEmpty()) return;
  const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
  const juce::Point<int> size(area.getWidth(), area.getHeight());
  if (!image_.isValid() || key != key_ || size != size_ || scale != scale_) {
    // The same size and scale draw over the old picture.
    if (!image_.isValid() || size != size_ || scale != scale_)
      image_ =
          juce::Image(juce::Image::RGB, juce::jmax(1, juce::roundToInt(static_cast<float>(size.x) * scale)),
                      juce::jmax(1, juce::roundToInt(static_cast<float>(size.y) * scale)), false);
    juce::Graphics picture(image_);
    picture.fillAll(ground);
    picture.addTransform(juce::AffineTransform::scale(scale));
    render(picture);
    key_ = key;
    size_ = size;
    scale_ = scale;
  }
  // Copied pixel for pixel, at the nearest whole pixel where a scale puts the
  // area between two.
  juce::Graphics::ScopedSaveState state(g);
  g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
  g.drawImageTransformed(image_, juce::AffineTransform::scale(1.0f / scale).translated(area.getPosition()));
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/looks/VectorImage.h"

namespace corvantide {

std::unique_ptr<VectorImage> VectorImage::parse(const void* data, size_t size) {
  if (data == nullptr || size == 0) return nullptr;
  auto xml = juce::parseXML(juce::String::fromUTF8(static_cast<const char*>(data), static_cast<int>(size)));
  if (xml == nullptr || !xml->hasTagName("svg")) return nullptr;
  auto drawable = juce::Drawable::createFromSVG(*xml);
  if (drawable == nullptr) return nullptr;
  // JUCE draws the picture in its view box's units when the view box and
  // the size agree, as they do in our pictures; without a view box, the
  // outline of what it draws stands in.
  juce::Rectangle<float> viewBox = drawable->getDrawableBounds();
  juce::StringArray box;
  box.addTokens(xml->getStringAttribute("viewBox"), " ,", "");
  box.removeEmptyStrings();
  if (box.size() == 4 && box[2].getFloatValue() > 0 && box[3].getFloatValue() > 0)
    viewBox = {box[0].getFloatValue(), box[1].getFloatValue(), box[2].getFloatValue(),
               box[3].getFloatValue()};
  return std::unique_ptr<VectorImage>(new VectorImage(std::move(drawable), viewBox));
}

void VectorImage::drawWithin(juce::Graphics& g, juce::Rectangle<float> area, float opacity) const {
  if (viewBox_.isEmpty() || area.isEmpty()) return;
  drawable_->draw(
      g, opacity,
      juce::RectanglePlacement(juce::RectanglePlacement::centred).getTransformToFit(viewBox_, area));
}

const VectorImage* VectorImageSet::get(const juce::String& resourceName) {
  auto it = parsed_.find(resourceName);
  if (it == parsed_.end()) {
    int size = 0;
    const char* data = lookup_(resourceName.toRawUTF8(), size);
    it = parsed_.emplace(resourceName, VectorImage::parse(data, static_cast<size_t>(juce::jmax(0, size))))
             .first;
  }
  return it->second.get();
}

}  // namespace corvantide

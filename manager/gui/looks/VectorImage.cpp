#include "manager/gui/looks/VectorImage.h"

namespace corvantide {

std::unique_ptr<juce::Drawable> parseVectorImage(const void* data, size_t size) {
  if (data == nullptr || size == 0) return nullptr;
  auto xml = juce::parseXML(juce::String::fromUTF8(static_cast<const char*>(data), static_cast<int>(size)));
  if (xml == nullptr || !xml->hasTagName("svg")) return nullptr;
  return juce::Drawable::createFromSVG(*xml);
}

const juce::Drawable* VectorImageSet::get(const juce::String& resourceName) {
  auto it = parsed_.find(resourceName);
  if (it == parsed_.end()) {
    int size = 0;
    const char* data = lookup_(resourceName.toRawUTF8(), size);
    it =
        parsed_.emplace(resourceName, parseVectorImage(data, static_cast<size_t>(juce::jmax(0, size)))).first;
  }
  return it->second.get();
}

}  // namespace corvantide

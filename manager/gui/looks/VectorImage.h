#pragma once
// Pictures kept as SVG text in the program (juce_add_binary_data) and drawn
// as vectors, so they stay sharp at every size of the window.
//
//   VectorImageSet pictures(ManagerPictures::getNamedResource);
//   pictures.get("refresh_svg")->drawWithin(g, area, juce::RectanglePlacement::centred, 1.0f);
//
// Message thread only.
#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

namespace corvantide {

// Parses SVG text; none when it is not a picture.
std::unique_ptr<juce::Drawable> parseVectorImage(const void* data, size_t size);

// The pictures of one binary-data namespace by resource name, each parsed
// on first use and kept.
class VectorImageSet {
 public:
  // A binary-data namespace's getNamedResource.
  using Lookup = const char* (*)(const char* resourceName, int& size);

  explicit VectorImageSet(Lookup lookup) : lookup_(lookup) {}
  VectorImageSet(const VectorImageSet&) = delete;
  VectorImageSet& operator=(const VectorImageSet&) = delete;

  // None when there is no such resource or it is not a picture.
  const juce::Drawable* get(const juce::String& resourceName);

 private:
  Lookup lookup_;
  std::map<juce::String, std::unique_ptr<juce::Drawable>> parsed_;
};

}  // namespace corvantide

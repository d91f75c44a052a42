// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures kept as SVG text in the program (juce_add_binary_data) and drawn
// as vectors, so they stay sharp at every size of the window. A picture is
// placed by its view box, not by the outline of what it draws, so pictures
// of one set keep their sizes to each other.
//
//   VectorImageSet pictures(ManagerPictures::getNamedResource);
//   pictures.get("large_refresh_svg")->drawWithin(g, area);
//
// Message thread only.
#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

namespace corvantide {

class VectorImage {
 public:
  // None when the text is not an SVG picture.
  static std::unique_ptr<VectorImage> parse(const void* data, size_t size);

  // The view box fitted into the area, centred, keeping its proportions.
  void drawWithin(juce::Graphics& g, juce::Rectangle<float> area, float opacity = 1.0f) const;
  juce::Rectangle<float> viewBox() const { return viewBox_; }

 private:
  VectorImage(std::unique_ptr<juce::Drawable> drawable, juce::Rectangle<float> viewBox)
      : drawable_(std::move(drawable)), viewBox_(viewBox) {}

  std::unique_ptr<juce::Drawable> drawable_;
  juce::Rectangle<float> viewBox_;
};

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
  const VectorImage* get(const juce::String& resourceName);

 private:
  Lookup lookup_;
  std::map<juce::String, std::unique_ptr<VectorImage>> parsed_;
};

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_widgets/UpdaterIcon.h"

#include "UpdaterIconData.h"

namespace corvantide {

// Picks the macOS-style image or the other one. createFromImageData gives null when the data
// cannot be parsed.
std::unique_ptr<juce::Drawable> IconDrawable(UpdaterIcon icon) {
  const bool mac = icon == UpdaterIcon::MacStyle;
  return juce::Drawable::createFromImageData(
      mac ? UpdaterIconData::org_corvantide_UpdaterMac_svg : UpdaterIconData::org_corvantide_Updater_svg,
      static_cast<size_t>(mac ? UpdaterIconData::org_corvantide_UpdaterMac_svgSize
                              : UpdaterIconData::org_corvantide_Updater_svgSize));
}

// A square, transparent ARGB image. The drawing is fitted inside it and centred; if the data
// cannot be parsed, the image stays blank.
juce::Image IconImage(UpdaterIcon icon, int size) {
  juce::Image image(juce::Image::ARGB, size, size, true);
  if (const std::unique_ptr<juce::Drawable> drawable = IconDrawable(icon)) {
    juce::Graphics g(image);
    drawable->drawWithin(g, image.getBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
  }
  return image;
}

}  // namespace corvantide

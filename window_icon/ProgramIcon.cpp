// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_icon/ProgramIcon.h"

#include "ProgramIconData.h"

namespace corvantide {

namespace {

// Large enough for a task bar on a high-density screen.
constexpr int kWindowIconSize = 128;

}  // namespace

// Updater is used unless one of the other two values matches below.
std::unique_ptr<juce::Drawable> ProgramIconDrawable(ProgramIcon icon) {
  const char* data = ProgramIconData::org_corvantide_Updater_svg;
  int size = ProgramIconData::org_corvantide_Updater_svgSize;
  if (icon == ProgramIcon::UpdaterMac) {
    data = ProgramIconData::org_corvantide_UpdaterMac_svg;
    size = ProgramIconData::org_corvantide_UpdaterMac_svgSize;
  } else if (icon == ProgramIcon::Manager) {
    data = ProgramIconData::org_corvantide_Manager_svg;
    size = ProgramIconData::org_corvantide_Manager_svgSize;
  }
  // Returns null when the data cannot be parsed as an image.
  return juce::Drawable::createFromImageData(data, static_cast<size_t>(size));
}

juce::Image ProgramIconImage(ProgramIcon icon, int size) {
  // Cleared to transparent, so a picture that fails to parse leaves a fully transparent square.
  juce::Image image(juce::Image::ARGB, size, size, true);
  if (const std::unique_ptr<juce::Drawable> drawable = ProgramIconDrawable(icon)) {
    juce::Graphics g(image);
    // Centred placement keeps the picture's proportions and fits it inside the square.
    drawable->drawWithin(g, image.getBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
  }
  return image;
}

void ShowProgramIcon(juce::Component& window, ProgramIcon icon) {
  // Does nothing until the window has a peer; the 128-pixel image is enough for high-density task
  // bars.
  if (juce::ComponentPeer* peer = window.getPeer()) peer->setIcon(ProgramIconImage(icon, kWindowIconSize));
}

}  // namespace corvantide

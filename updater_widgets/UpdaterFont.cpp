// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_widgets/UpdaterFont.h"

#include "UpdaterFontData.h"
#include "updater_widgets/FontData.h"
#include "window_fonts/EmbeddedTypeface.h"

namespace corvantide::UpdaterFont {

bool install(const void* data, size_t size) {
  if (!FontData::readable(data, size)) return false;
  // Every text of the windows asks for the default face, which this becomes:
  // the system's fonts are read only if it cannot.
  juce::Typeface::Ptr face = EmbeddedTypeface::make(data, size, true);
  // A face that could not be read has no name.
  if (face == nullptr || face->getName().isEmpty()) {
    EmbeddedTypeface::readSystemFonts();
    return false;
  }
  juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface(face);
  return true;
}

bool install() {
  return install(UpdaterFontData::LiberationSansBold_ttf, UpdaterFontData::LiberationSansBold_ttfSize);
}

void uninstall() {
  EmbeddedTypeface::readSystemFonts();
  juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface(nullptr);
}

juce::Font controls(float height) {
  return juce::Font(height, juce::Font::bold);
}

juce::Font boxes(float height) {
  return juce::Font(height, juce::Font::plain);
}

juce::Font points(float size) {
  return juce::Font(size, juce::Font::bold).withPointHeight(size);
}

}  // namespace corvantide::UpdaterFont

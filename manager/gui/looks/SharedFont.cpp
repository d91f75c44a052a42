// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/looks/SharedFont.h"

#include "ManagerFontData.h"

namespace corvantide::SharedFont {

juce::Typeface::Ptr regular() {
  static const juce::Typeface::Ptr face = juce::Typeface::createSystemTypefaceFor(
      ManagerFontData::OpenSansRegular_ttf, static_cast<size_t>(ManagerFontData::OpenSansRegular_ttfSize));
  return face;
}

juce::Typeface::Ptr semibold() {
  static const juce::Typeface::Ptr face = juce::Typeface::createSystemTypefaceFor(
      ManagerFontData::OpenSansSemibold_ttf, static_cast<size_t>(ManagerFontData::OpenSansSemibold_ttfSize));
  return face;
}

juce::Typeface::Ptr typefaceFor(const juce::Font& font) {
  return font.isBold() ? semibold() : regular();
}

juce::Font font(float height, bool bold) {
  // Named by its face, not by the default name, so that it holds whichever
  // look is the default one.
  return juce::Font(bold ? semibold() : regular()).withHeight(height);
}

}  // namespace corvantide::SharedFont

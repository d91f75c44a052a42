// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/looks/SharedFont.h"

#include "ManagerFontData.h"

namespace corvantide::SharedFont {
namespace {

// Deleted when JUCE shuts down, with its own font machinery. Faces held in
// plain statics would outlive it: they would be freed after JUCE's leak
// detector had counted their glyphs as leaked.
class Faces final : public juce::DeletedAtShutdown {
 public:
  ~Faces() override { clearSingletonInstance(); }

  const juce::Typeface::Ptr regular = juce::Typeface::createSystemTypefaceFor(
      ManagerFontData::OpenSansRegular_ttf, static_cast<size_t>(ManagerFontData::OpenSansRegular_ttfSize));
  const juce::Typeface::Ptr semibold = juce::Typeface::createSystemTypefaceFor(
      ManagerFontData::OpenSansSemibold_ttf, static_cast<size_t>(ManagerFontData::OpenSansSemibold_ttfSize));

  JUCE_DECLARE_SINGLETON(Faces, false)
};

}  // namespace

JUCE_IMPLEMENT_SINGLETON(Faces)

juce::Typeface::Ptr regular() {
  return Faces::getInstance()->regular;
}

juce::Typeface::Ptr semibold() {
  return Faces::getInstance()->semibold;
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

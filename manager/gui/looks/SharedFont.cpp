// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/looks/SharedFont.h"

#include "ManagerFontData.h"
#include "window_fonts/EmbeddedTypeface.h"

namespace corvantide::SharedFont {
namespace {

// While the manager's look is the default one (deferSystemFonts).
bool deferring = false;

// Deleted when JUCE shuts down, with its own font machinery. Faces held in
// plain statics would outlive it: they would be freed after JUCE's leak
// detector had counted their glyphs as leaked.
class Faces final : public juce::DeletedAtShutdown {
 public:
  ~Faces() override { clearSingletonInstance(); }

  Faces()
      : regular(EmbeddedTypeface::make(ManagerFontData::OpenSansRegular_ttf,
                                       static_cast<size_t>(ManagerFontData::OpenSansRegular_ttfSize),
                                       deferring)),
        semibold(EmbeddedTypeface::make(ManagerFontData::OpenSansSemibold_ttf,
                                        static_cast<size_t>(ManagerFontData::OpenSansSemibold_ttfSize),
                                        deferring)) {}

  const juce::Typeface::Ptr regular;
  const juce::Typeface::Ptr semibold;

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

void deferSystemFonts(bool defer) {
  deferring = defer;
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

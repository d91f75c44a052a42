// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/looks/SharedFont.h"

#include <cstdlib>

#include "ManagerFontData.h"

namespace corvantide::SharedFont {
namespace {

bool deferring = false;
bool systemFontsLeft = false;

#if JUCE_LINUX
// JUCE's own choice of font folders: JUCE_FONT_PATH, else the folders that
// fonts.conf names.
juce::StringArray systemFontFolders() {
  juce::StringArray folders;
  folders.addTokens(juce::SystemStats::getEnvironmentVariable("JUCE_FONT_PATH", {}), ";,", "");
  folders.removeEmptyStrings(true);
  if (!folders.isEmpty()) return folders;
  for (const char* conf : {"/etc/fonts/fonts.conf", "/usr/share/fonts/fonts.conf",
                           "/usr/local/etc/fonts/fonts.conf", "/usr/share/defaults/fonts/fonts.conf"}) {
    const auto xml = juce::parseXML(juce::File(conf));
    if (xml == nullptr) continue;
    for (auto* dir : xml->getChildWithTagNameIterator("dir")) {
      auto folder = dir->getAllSubText().trim();
      if (folder.isEmpty()) continue;
      if (dir->getStringAttribute("prefix") == "xdg") {
        const auto dataHome = juce::SystemStats::getEnvironmentVariable("XDG_DATA_HOME", {}).trim();
        folder = juce::File(dataHome.isEmpty() ? "~/.local/share" : dataHome)
                     .getChildFile(folder)
                     .getFullPathName();
      }
      folders.add(folder);
    }
    break;
  }
  if (folders.isEmpty()) folders.add("/usr/X11R6/lib/X11/fonts");
  return folders;
}

// Makes the faces with JUCE's font list, made now if it is not yet, naming
// no folder; whether the system's fonts were left out says the list itself.
template <typename Make>
void withoutSystemFonts(Make make) {
  if (!deferring || juce::SystemStats::getEnvironmentVariable("JUCE_FONT_PATH", {}).isNotEmpty()) {
    make();
    return;
  }
  setenv("JUCE_FONT_PATH", "/nonexistent/corvantide-fonts-read-later", 1);
  make();
  unsetenv("JUCE_FONT_PATH");
  systemFontsLeft = juce::Font::findAllTypefaceNames().isEmpty();
}
#else
template <typename Make>
void withoutSystemFonts(Make make) {
  make();
}
#endif

// Deleted when JUCE shuts down, with its own font machinery. Faces held in
// plain statics would outlive it: they would be freed after JUCE's leak
// detector had counted their glyphs as leaked.
class Faces final : public juce::DeletedAtShutdown {
 public:
  ~Faces() override { clearSingletonInstance(); }

  Faces() {
    withoutSystemFonts([this] {
      regular = juce::Typeface::createSystemTypefaceFor(
          ManagerFontData::OpenSansRegular_ttf,
          static_cast<size_t>(ManagerFontData::OpenSansRegular_ttfSize));
      semibold = juce::Typeface::createSystemTypefaceFor(
          ManagerFontData::OpenSansSemibold_ttf,
          static_cast<size_t>(ManagerFontData::OpenSansSemibold_ttfSize));
    });
  }

  juce::Typeface::Ptr regular;
  juce::Typeface::Ptr semibold;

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

void readSystemFonts() {
#if JUCE_LINUX
  if (!systemFontsLeft) return;
  systemFontsLeft = false;
  for (const auto& folder : systemFontFolders()) juce::Typeface::scanFolderForFonts(juce::File(folder));
  // Fonts looked up before found nothing.
  juce::Typeface::clearTypefaceCache();
#endif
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

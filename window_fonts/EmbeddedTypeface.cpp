// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_fonts/EmbeddedTypeface.h"

#include <cstdlib>

#if JUCE_LINUX
#include "window_fonts/FontFileTypeface.h"
#endif

namespace corvantide::EmbeddedTypeface {
namespace {

constexpr const char* kFontPathVariable = "JUCE_FONT_PATH";
bool systemFontsLeft = false;

#if JUCE_LINUX
// The folders JUCE reads itself: those JUCE_FONT_PATH names, else those that
// fonts.conf names.
juce::StringArray systemFontFolders() {
  juce::StringArray folders;
  folders.addTokens(juce::SystemStats::getEnvironmentVariable(kFontPathVariable, {}), ";,", "");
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
#endif

}  // namespace

juce::Typeface::Ptr make(const void* data, size_t size, bool leaveSystemFonts) {
#if JUCE_LINUX
  // A path of the user's own choice is read as JUCE reads it.
  if (leaveSystemFonts && juce::SystemStats::getEnvironmentVariable(kFontPathVariable, {}).isEmpty()) {
    // The list reads the folders this names when it is made: none.
    setenv(kFontPathVariable, "/nonexistent/read-when-asked-for", 1);
    const bool empty = juce::Font::findAllTypefaceNames().isEmpty();
    unsetenv(kFontPathVariable);
    // An empty list was made now; one made before holds the system's fonts.
    if (empty) systemFontsLeft = true;
  }
  return FontFileTypeface::make(data, size);
#else
  (void)leaveSystemFonts;
  return juce::Typeface::createSystemTypefaceFor(data, size);
#endif
}

void readSystemFonts() {
  if (!systemFontsLeft) return;
  systemFontsLeft = false;
#if JUCE_LINUX
  for (const auto& folder : systemFontFolders()) juce::Typeface::scanFolderForFonts(juce::File(folder));
#endif
  juce::Typeface::clearTypefaceCache();
}

}  // namespace corvantide::EmbeddedTypeface

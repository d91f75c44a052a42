// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_widgets/UpdaterFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "UpdaterFontData.h"

namespace corvantide::UpdaterFont {
namespace {

// JUCE hands font data to FreeType and crashes when FreeType cannot read it,
// so FreeType is asked first.
bool FreeTypeReads(const void* data, size_t size) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return false;
  FT_Face face = nullptr;
  const bool read = FT_New_Memory_Face(library, static_cast<const FT_Byte*>(data), static_cast<FT_Long>(size),
                                       0, &face) == 0;
  if (read) FT_Done_Face(face);
  FT_Done_FreeType(library);
  return read;
}

}  // namespace

bool install(const void* data, size_t size) {
  if (!FreeTypeReads(data, size)) return false;
  juce::Typeface::Ptr face = juce::Typeface::createSystemTypefaceFor(data, size);
  // A face that could not be read has no name.
  if (face == nullptr || face->getName().isEmpty()) return false;
  juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface(face);
  return true;
}

bool install() {
  return install(UpdaterFontData::LiberationSansBold_ttf, UpdaterFontData::LiberationSansBold_ttfSize);
}

void uninstall() {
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

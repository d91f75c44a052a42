// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A typeface read from font data with FreeType, glyph by glyph as texts ask
// for them, as JUCE's own Linux typeface reads them (unhinted outlines in
// font units, the same ascent and advances). The difference is the kerning:
// JUCE's typeface asks FreeType for the pairs of each glyph it loads against
// every character of the font (hundreds in the faces here), which
// was most of the text drawn in a window's first frame; this one asks only
// for the pairs among the characters loaded, loading those of a text before
// it is laid out, so every text is spaced the same.
//
// Linux only (where JUCE itself draws with FreeType); message thread only,
// as JUCE's fonts.
#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <utility>
#include <vector>

namespace corvantide {

class FontFileTypeface final : public juce::CustomTypeface {
 public:
  // Null when FreeType cannot read the data as a font.
  static juce::Typeface::Ptr make(const void* data, size_t size);
  ~FontFileTypeface() override;

  float getStringWidth(const juce::String& text) override;
  void getGlyphPositions(const juce::String& text, juce::Array<int>& glyphs,
                         juce::Array<float>& xOffsets) override;

 protected:
  bool loadGlyphIfPossible(juce::juce_wchar character) override;

 private:
  struct Face;
  explicit FontFileTypeface(std::unique_ptr<Face> face);
  // Loads the characters of text that are not loaded yet, with their
  // kerning against those that are.
  void loadCharacters(const juce::String& text);
  bool tried(juce::juce_wchar character) const;

  std::unique_ptr<Face> face_;
  // The characters asked for so far, with their glyph indices (0 when the
  // font has none or the glyph could not be read).
  std::vector<std::pair<juce::juce_wchar, unsigned>> characters_;
};

}  // namespace corvantide

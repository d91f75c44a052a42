// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_fonts/FontFileTypeface.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace corvantide {

struct FontFileTypeface::Face {
  ~Face() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
  juce::MemoryBlock data;  // FreeType reads the font from it while the face lives
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

namespace {

// One contour of an outline into path: points on the curve, conic (one
// control point, two in a row imply an on-curve point midway) and cubic
// controls (always two, then an on-curve point). Font units times scale, y
// turned downwards. False when the contour breaks those rules.
bool addContour(juce::Path& path, const FT_Outline& outline, int first, int last, float scale) {
  const auto point = [&](int i) {
    return juce::Point<float>(scale * static_cast<float>(outline.points[i].x),
                              -scale * static_cast<float>(outline.points[i].y));
  };
  const auto tag = [&](int i) { return FT_CURVE_TAG(outline.tags[i]); };
  const auto next = [&](int i) { return i == last ? first : i + 1; };
  // A contour that begins with a conic control starts at the point before
  // it on the curve, which may lie midway to the last control.
  auto start = point(first);
  if (tag(first) == FT_CURVE_TAG_CONIC)
    start = tag(last) == FT_CURVE_TAG_ON ? point(last) : (point(first) + point(last)) * 0.5f;
  path.startNewSubPath(start);
  for (int p = first; p <= last; ++p) {
    const auto here = point(p);
    if (tag(p) == FT_CURVE_TAG_ON) {
      if (p != first) path.lineTo(here);
    } else if (tag(p) == FT_CURVE_TAG_CONIC) {
      const int to = next(p);
      if (tag(to) == FT_CURVE_TAG_CONIC) {
        path.quadraticTo(here, (here + point(to)) * 0.5f);
      } else {
        path.quadraticTo(here, point(to));
        ++p;
      }
    } else {
      const int control = next(p);
      const int to = next(control);
      if (p == last || tag(control) != FT_CURVE_TAG_CUBIC || tag(to) != FT_CURVE_TAG_ON) return false;
      path.cubicTo(here, point(control), point(to));
      p += 2;
    }
  }
  path.closeSubPath();
  return true;
}

}  // namespace

juce::Typeface::Ptr FontFileTypeface::make(const void* data, size_t size) {
  auto face = std::make_unique<Face>();
  face->data.append(data, size);
  if (FT_Init_FreeType(&face->library) != 0 ||
      FT_New_Memory_Face(face->library, static_cast<const FT_Byte*>(face->data.getData()),
                         static_cast<FT_Long>(face->data.getSize()), 0, &face->face) != 0 ||
      face->face->ascender - face->face->descender <= 0)
    return nullptr;
  return new FontFileTypeface(std::move(face));
}

FontFileTypeface::FontFileTypeface(std::unique_ptr<Face> face) : face_(std::move(face)) {
  const FT_Face f = face_->face;
  setCharacteristics(juce::String::fromUTF8(f->family_name), juce::String::fromUTF8(f->style_name),
                     static_cast<float>(f->ascender) / static_cast<float>(f->ascender - f->descender), L' ');
}

FontFileTypeface::~FontFileTypeface() {
  // The glyphs go before the face they were read from.
  clear();
}

bool FontFileTypeface::tried(juce::juce_wchar character) const {
  return std::any_of(characters_.begin(), characters_.end(),
                     [character](const auto& known) { return known.first == character; });
}

void FontFileTypeface::loadCharacters(const juce::String& text) {
  for (auto t = text.getCharPointer(); !t.isEmpty();) {
    const juce::juce_wchar character = t.getAndAdvance();
    if (!tried(character)) loadGlyphIfPossible(character);
  }
}

float FontFileTypeface::getStringWidth(const juce::String& text) {
  loadCharacters(text);
  return CustomTypeface::getStringWidth(text);
}

void FontFileTypeface::getGlyphPositions(const juce::String& text, juce::Array<int>& glyphs,
                                         juce::Array<float>& xOffsets) {
  loadCharacters(text);
  CustomTypeface::getGlyphPositions(text, glyphs, xOffsets);
}

bool FontFileTypeface::loadGlyphIfPossible(juce::juce_wchar character) {
  if (tried(character)) return false;
  characters_.emplace_back(character, 0u);
  const FT_Face face = face_->face;
  const FT_UInt glyph = FT_Get_Char_Index(face, static_cast<FT_ULong>(character));
  if (FT_Load_Glyph(face, glyph,
                    FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING) !=
          0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return false;
  const auto& outline = face->glyph->outline;
  const auto height = static_cast<float>(face->ascender - face->descender);
  const float scale = 1.0f / height;
  juce::Path shape;
  for (int c = 0, first = 0; c < outline.n_contours; first = outline.contours[c++] + 1)
    if (!addContour(shape, outline, first, outline.contours[c], scale)) return false;
  addGlyph(character, shape, static_cast<float>(face->glyph->metrics.horiAdvance) * scale);
  characters_.back().second = glyph;
  if (!FT_HAS_KERNING(face) || glyph == 0) return true;
  // This glyph's pairs with itself and with every glyph loaded before.
  const auto kerning = [&](FT_UInt left, FT_UInt right) {
    FT_Vector amount{};
    return FT_Get_Kerning(face, left, right, FT_KERNING_UNSCALED, &amount) == 0
               ? static_cast<float>(amount.x) / height
               : 0.0f;
  };
  for (const auto& [other, otherGlyph] : characters_) {
    if (otherGlyph == 0) continue;
    addKerningPair(character, other, kerning(glyph, otherGlyph));
    if (other != character) addKerningPair(other, character, kerning(otherGlyph, glyph));
  }
  return true;
}

}  // namespace corvantide

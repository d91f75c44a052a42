// SPDX-License-Identifier: GPL-3.0-or-later
// JUCE draws text with FreeType here.
#include <ft2build.h>
#include FT_FREETYPE_H

#include "updater_widgets/FontData.h"

namespace corvantide::FontData {

// True when FreeType can open face 0 of the buffer as a font. A library that fails to start counts
// as unreadable, and the face and library are freed before returning.
bool readable(const void* data, size_t size) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return false;
  FT_Face face = nullptr;
  const bool read = FT_New_Memory_Face(library, static_cast<const FT_Byte*>(data), static_cast<FT_Long>(size),
                                       0, &face) == 0;
  if (read) FT_Done_Face(face);
  FT_Done_FreeType(library);
  return read;
}

}  // namespace corvantide::FontData

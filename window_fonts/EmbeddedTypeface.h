// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A typeface from font data embedded in a program. On Linux JUCE reads every
// font installed on the system (FreeType opens each file) when its font list
// is first made: most of a window's start, for fonts a window that draws with
// its own face never uses. A program whose every font comes to its own face
// can have the list made without them, and has them read the first time
// another font is asked for. There the face is a FontFileTypeface, which
// reads the kerning of the characters drawn only.
//
//   face = EmbeddedTypeface::make(data, size, true);   // before any font
//   ...
//   EmbeddedTypeface::readSystemFonts();  // before a font not of that face
//
// Message thread only, as JUCE's fonts.
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>

namespace corvantide::EmbeddedTypeface {

// The typeface of the data (null when FreeType cannot read it). With
// leaveSystemFonts, a font list that this makes holds none of the system's
// fonts until readSystemFonts; a list made before keeps them.
juce::Typeface::Ptr make(const void* data, size_t size, bool leaveSystemFonts);
// Reads the system's fonts into the list if a make left them out (once), and
// forgets the typefaces looked up without them.
void readSystemFonts();

}  // namespace corvantide::EmbeddedTypeface

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The manager's one typeface, Open Sans (Apache License 2.0; Debian's
// fonts-open-sans, whose licence is in fonts/ beside this file), embedded in
// the program so that every computer draws the same letters. The manager's
// looks hand it out for every font that asks for the default sans-serif face:
// a plain font gets the regular face, a bold one the semibold face.
//
// Message thread only (JUCE's fonts are made there).
#include <juce_gui_basics/juce_gui_basics.h>

namespace corvantide::SharedFont {

// Reads the two faces on first use; they live until JUCE shuts down (a
// plug-in host may start it again, and they are read again then).
juce::Typeface::Ptr regular();
juce::Typeface::Ptr semibold();

// The face for a font of the default sans-serif name, by its weight.
juce::Typeface::Ptr typefaceFor(const juce::Font& font);

// While the manager's look is the default one, every font that is not the
// shared one reaches the look, which reads the system's fonts first
// (EmbeddedTypeface::readSystemFonts); so the faces made then leave them out
// of JUCE's font list, which would otherwise read them all at the start.
void deferSystemFonts(bool defer);

// A font of the shared typeface: height in pixels of the component's space.
juce::Font font(float height, bool bold = false);

}  // namespace corvantide::SharedFont

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The updater's own bold sans-serif face, embedded in the program (Liberation
// Sans Bold from Debian's fonts-liberation2, under the SIL Open Font License
// in fonts/ beside this file) and
// installed for this process only: once installed, every text that asks for
// the default sans-serif face is drawn with it.
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>

namespace corvantide::UpdaterFont {

// Installs the embedded face. False when it cannot be read: the windows then
// keep JUCE's default face.
bool install();
// The same from other font data.
bool install(const void* data, size_t size);
// Back to JUCE's default face.
void uninstall();

// The two fonts of the Windows-style windows, both of the program's face, of
// the given cell height in pixels (ascent plus descent, as a Windows font
// height): weight 700 for the update window's controls, the default weight
// for the boxes. The face is bold itself, so both are drawn bold.
juce::Font controls(float height);
juce::Font boxes(float height);
// The macOS-style window's: the face in points (its em size).
juce::Font points(float size);

}  // namespace corvantide::UpdaterFont

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of the four editions in the connection panel, drawn as paths:
// a body with its control panel and display, and a keyboard of the edition's
// size (the Grande's two tiers, the Wanderer's handle). The detailed form
// draws every key; the plain one, for small window sizes, only the keybed.
#include <juce_gui_basics/juce_gui_basics.h>

namespace corvantide {

// Editions in the unit's numbering (1 to 4); anything else draws a MIDI
// socket, the sign of no unit.
void drawUnitPicture(juce::Graphics& g, juce::Rectangle<float> area, int edition, bool detailed);

// The edition's name as the panel shows it ("GRANDE"), empty for none.
juce::String editionName(int edition);

}  // namespace corvantide

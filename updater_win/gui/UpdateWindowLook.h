// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the Windows-style update window and its boxes look: the colours, the
// fonts, the buttons and the background picture (drawn in code, so it stays
// sharp at every scale and stretches over any window).
#include <juce_gui_basics/juce_gui_basics.h>

#include "updater_widgets/DarkButton.h"
#include "updater_widgets/PercentBar.h"

namespace corvantide::UpdateWindowLook {

// The warning, the note, an error box's text and the progress bar's fill.
inline const juce::Colour kOrange(0xE5, 0x72, 0x24);
// The platform's colours of a read-only edit box.
inline const juce::Colour kReadOnlyBox(0xF0, 0xF0, 0xF0);
inline const juce::Colour kBoxOutline(0x7A, 0x7A, 0x7A);
inline const juce::Colour kBarTrack(0xE6, 0xE6, 0xE6);

// The program's font height (a Windows font height of 21 units).
inline constexpr float kFontHeight = 21.0f;

// The dialog: 512 x 249 dialog units at 1.5 x 1.625 pixels per unit.
inline constexpr int kWidth = 768;
inline constexpr int kHeight = 405;

DarkButtonLook windowButtons();
DarkButtonLook boxButtons();
PercentBarLook progressBar();

// The background picture, stretched over area.
void paintBackground(juce::Graphics& g, juce::Rectangle<float> area);

// A white (or orange) label of the window.
void styleLabel(juce::Label& label, juce::Colour colour, juce::Justification justification);
// A read-only edit box in the platform's colours.
void styleReadOnlyBox(juce::TextEditor& box, juce::Justification justification);

}  // namespace corvantide::UpdateWindowLook

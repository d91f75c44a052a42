// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the macOS-style update window looks: the background pattern (drawn in
// code, scaled to the window), Helvetica-like bold text in 15 points, the
// CustomButton, CustomProgressBar and CustomTextField drawings, and the
// alerts' colours.
#include <juce_gui_basics/juce_gui_basics.h>

#include "updater_widgets/DarkButton.h"
#include "updater_widgets/PercentBar.h"

namespace corvantide::MacWindowLook {

inline constexpr int kWidth = 1126;
inline constexpr int kHeight = 552;

// CustomProgressBar's fill.
inline const juce::Colour kBarFill(255, 156, 40);
// The light panel behind the progress, where the black labels are.
inline const juce::Colour kPanel(0xEE, 0xF0, 0xF3);
inline const juce::Colour kAlertBackground(0xEC, 0xEC, 0xEC);

// Labels and text fields: 15 points, bold; buttons' titles: 14 points.
juce::Font textFont();
DarkButtonLook customButton();
PercentBarLook customProgressBar();
// CustomProgressBar at start: 13 points taller and 6 points down.
juce::Rectangle<int> enlargedBar(juce::Rectangle<int> layout);

// background.png as a pattern colour over the window: scaled to the
// window's size and repeated beyond it.
void paintBackground(juce::Graphics& g, juce::Rectangle<int> area);

void styleLabel(juce::Label& label, juce::Colour colour);
// CustomTextField: a white background, then the system's drawing.
void styleTextField(juce::TextEditor& field);

}  // namespace corvantide::MacWindowLook

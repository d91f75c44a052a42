// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Repaints what lay under a window of ours that goes out of sight, in every
// other window of ours on the desktop. The windowing layer repaints exposed
// parts itself, but on X11 with a desktop scale other than 100 % it scales
// the exposed rectangle wrongly and repaints only part of it: the closed
// window's picture stayed over the main window and a box beneath it.
#include <juce_gui_basics/juce_gui_basics.h>

namespace corvantide {

void repaintBeneath(const juce::Component& leaving);

}  // namespace corvantide

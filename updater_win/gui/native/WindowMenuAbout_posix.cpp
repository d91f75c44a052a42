// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_win/gui/WindowMenuAbout.h"

namespace corvantide {

// No native state on this platform: the constructor adds no menu entry, and F1 opens the About
// box.
struct WindowMenuAbout::Native {};

WindowMenuAbout::WindowMenuAbout(juce::Component&, std::function<void()>) {}

WindowMenuAbout::~WindowMenuAbout() = default;

}  // namespace corvantide

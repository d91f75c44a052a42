// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The updaters' program icons (packaging/icons), for their windows and the
// About box.
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace corvantide {

enum class UpdaterIcon { WindowsStyle, MacStyle };

std::unique_ptr<juce::Drawable> IconDrawable(UpdaterIcon icon);
// The icon drawn into a square image, for a window's icon.
juce::Image IconImage(UpdaterIcon icon, int size);

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The windowed programs' icons, the same pictures their menu entries show.
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace corvantide {

enum class ProgramIcon { Updater, UpdaterMac, Manager };

std::unique_ptr<juce::Drawable> ProgramIconDrawable(ProgramIcon icon);
// The icon drawn into a square image.
juce::Image ProgramIconImage(ProgramIcon icon, int size);

// Gives a shown top-level window its program's icon for the window system
// (on X11 the window's _NET_WM_ICON), from which task bars, window switchers
// and native title bars take it; a title bar JUCE draws keeps its look.
// Called once the window is on the screen: before that it has no peer.
void ShowProgramIcon(juce::Component& window, ProgramIcon icon);

}  // namespace corvantide

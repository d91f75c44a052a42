// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The manager's diagnostic log. A line is written only when the debug folder
// exists, so users opt in by creating the folder.
#include <juce_core/juce_core.h>

#include "base/PrintfFormat.h"

namespace corvantide {

// Formats one printf-style line (at most 2047 characters), removes its line
// breaks and appends it to "synth.log" in the debug folder.
void DebugLog(const char* format, ...) CORVANTIDE_PRINTF_FORMAT(1, 2);

// "c:/corvantide" on Windows; elsewhere ~/.local/state/corvantide/debug.
juce::File defaultDebugLogFolder();

// Points the log at another folder (tests, portable installs).
void setDebugLogFolder(const juce::File& folder);

}  // namespace corvantide

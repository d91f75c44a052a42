// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <juce_core/juce_core.h>

namespace corvantide {

// The version a unit reports when it does not know its own, and the one a
// unit that never told it is taken to have.
inline constexpr int kUnknownFirmwareVersion = 0xFFFF;

// The unit's firmware version as the manager shows it: 1502 reads "1.502",
// 0xFFFF (unknown) reads "x.xxx". Editions 3 and 4 count their second digit
// from 6, so 1802 from them reads "1.202".
juce::String formatFirmwareVersion(int version, int edition);

}  // namespace corvantide

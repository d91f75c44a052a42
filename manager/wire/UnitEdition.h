// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editions in the unit's own numbering, as it reports them with its
// firmware version (the updater numbers them differently). Only the Grande
// has multi banks. The simulated unit takes its editions from here.
#include <cstdint>

namespace corvantide {

inline constexpr int kFullsizeEdition = 1;
inline constexpr int kCompactEdition = 2;
inline constexpr int kGrandeEdition = 3;
inline constexpr int kWandererEdition = 4;
// No unit connected.
inline constexpr int kNoEdition = -1;

enum class UnitEdition : uint8_t {
  Fullsize = kFullsizeEdition,
  Compact = kCompactEdition,
  Grande = kGrandeEdition,
  Wanderer = kWandererEdition,
};

constexpr bool isUnitEdition(int edition) {
  return edition >= kFullsizeEdition && edition <= kWandererEdition;
}

}  // namespace corvantide

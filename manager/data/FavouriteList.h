// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The unit's favourites: at most 128 16-bit patch identifiers and their count.
#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace corvantide {

struct FavouriteList {
  static constexpr int kRoom = 128;
  std::array<uint16_t, kRoom> values{};
  int count = 0;

  // Keeps at most 128 values.
  void assign(const uint16_t* from, int n) {
    count = std::clamp(n, 0, kRoom);
    if (count > 0) std::copy(from, from + count, values.begin());
  }
  void assign(const std::vector<uint16_t>& from) { assign(from.data(), static_cast<int>(from.size())); }
  std::vector<uint16_t> toVector() const { return {values.begin(), values.begin() + count}; }

  // Requests that fill it reach it only while it exists.
  JUCE_DECLARE_WEAK_REFERENCEABLE(FavouriteList)
};

}  // namespace corvantide

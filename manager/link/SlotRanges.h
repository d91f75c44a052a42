#pragma once
// The selected slots a request names, as ascending half-open ranges
// [first, second) without overlap: the shape of the bank model's selection,
// kept here so the link needs nothing of the bank model.
#include <cstdint>
#include <utility>
#include <vector>

namespace corvantide {

using SlotRanges = std::vector<std::pair<int, int>>;

// The selected slot indices in ascending order, one byte each, as the
// requests carry them.
inline std::vector<uint8_t> slotBytes(const SlotRanges& ranges) {
  std::vector<uint8_t> slots;
  for (const auto& [first, end] : ranges)
    for (int s = first; s < end; ++s) slots.push_back(static_cast<uint8_t>(s));
  return slots;
}

}  // namespace corvantide

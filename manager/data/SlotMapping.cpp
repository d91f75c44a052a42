// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/SlotMapping.h"

#include <numeric>
#include <utility>
#include <vector>

namespace corvantide {

// Each slot mapped to itself (m[i] = i), so applying this changes nothing; the swap and copy
// mappings start from it and change only some entries.
SlotMapping identityMapping() {
  SlotMapping m{};
  std::iota(m.begin(), m.end(), 0);
  return m;
}

std::optional<SlotMapping> blockMoveMapping(int target, const SlotSelection& selection) {
  const int n = selection.count();
  const int first = selection.first();
  // A target of 128 is allowed and means "at the end".
  if (n == 0 || target < 0 || target > kSlotCount) return std::nullopt;
  // A one-range block moved in front of itself or of the slot right after it keeps the same order.
  // For slots 10..12 (n = 3), targets 10 through 13 are refused.
  if (selection.numRanges() == 1 && target >= first && first + n >= target) return std::nullopt;

  std::vector<bool> selected(kSlotCount, false);
  for (int s : selection.indices()) selected[s] = true;

  // Unselected slots before the target, the block, then the remaining slots.
  SlotMapping m{};
  int out = 0;
  // Example: selection {2, 3} and target 5. This loop gives 0, 1, 4; the block adds 2, 3; the last
  // loop adds 5..127. The result begins 0, 1, 4, 2, 3, 5.
  for (int i = 0; i < target && i < kSlotCount; ++i)
    if (!selected[i]) m[out++] = i;
  for (int s : selection.indices()) m[out++] = s;
  for (int i = target; i < kSlotCount; ++i)
    if (!selected[i]) m[out++] = i;
  return m;
}

SlotMapping pairwiseSwapMapping(int target, const SlotSelection& selection) {
  SlotMapping m = identityMapping();
  const auto indices = selection.indices();
  // The swaps act on the mapping's entries, so a later pair that touches a slot an earlier pair
  // moved carries that moved content on. For slots 0..1 and target 1, slots 0, 1 and 2 end up with
  // old 1, old 2 and old 0.
  for (size_t i = 0; i < indices.size(); ++i) {
    const int other = target + static_cast<int>(i);
    // A pair whose partner is outside 0..127 is skipped, and its selected slot keeps its content.
    if (!isValidSlot(other)) continue;
    std::swap(m[indices[i]], m[other]);
  }
  return m;
}

SlotMapping blockCopyMapping(int target, const SlotSelection& selection) {
  SlotMapping m = identityMapping();
  const auto indices = selection.indices();
  for (size_t i = 0; i < indices.size(); ++i) {
    const int to = target + static_cast<int>(i);
    // The entries refer to content from before the copy, so overlap reads old slots. For {5, 6} at
    // target 6, slot 7 gets old slot 6, not the copy of 5. Slots that are not overwritten keep
    // their content.
    if (isValidSlot(to)) m[to] = indices[i];
  }
  return m;
}

SlotMapping fileSwapMapping(int target, const SlotSelection& selection) {
  return selection.numRanges() == 1 ? pairwiseSwapMapping(target, selection)
                                    : blockCopyMapping(target, selection);
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/SlotSelection.h"

#include <juce_core/juce_core.h>

#include <algorithm>

#include "manager/data/PatchData.h"

namespace corvantide {

SlotSelection::SlotSelection(std::vector<SlotRange> ranges) {
  for (auto& r : ranges) {
    // Ranges are clamped to 0..128 before dropping and joining.
    r.start = std::max(r.start, 0);
    r.end = std::min(r.end, kSlotCount);
  }
  // Ranges left empty or inverted go, e.g. {-5, 0} becomes {0, 0}.
  std::erase_if(ranges, [](const SlotRange& r) { return r.start >= r.end; });
  std::sort(ranges.begin(), ranges.end(),
            [](const SlotRange& a, const SlotRange& b) { return a.start < b.start; });
  for (const auto& r : ranges) {
    // The ranges are sorted by start, so only the last kept range can overlap the next one. `<=`
    // also joins touching ranges: {0, 3} and {3, 5} become {0, 5}.
    if (!ranges_.empty() && r.start <= ranges_.back().end) {
      ranges_.back().end = std::max(ranges_.back().end, r.end);
    } else {
      ranges_.push_back(r);
    }
  }
}

SlotSelection SlotSelection::fromSparseSet(const juce::SparseSet<int>& set) {
  std::vector<SlotRange> ranges;
  for (int i = 0; i < set.getNumRanges(); ++i) {
    const auto r = set.getRange(i);
    ranges.push_back({r.getStart(), r.getEnd()});
  }
  return SlotSelection(std::move(ranges));
}

int SlotSelection::count() const {
  int n = 0;
  for (const auto& r : ranges_) n += r.end - r.start;
  return n;
}

int SlotSelection::first() const {
  return ranges_.empty() ? -1 : ranges_.front().start;
}

int SlotSelection::last() const {
  return ranges_.empty() ? -1 : ranges_.back().end - 1;
}

// Ascending, because the ranges are sorted and disjoint.
std::vector<int> SlotSelection::indices() const {
  std::vector<int> out;
  for (const auto& r : ranges_)
    for (int i = r.start; i < r.end; ++i) out.push_back(i);
  return out;
}

}  // namespace corvantide

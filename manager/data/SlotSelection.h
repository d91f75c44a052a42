// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The selected slots of a grid as ascending, non-overlapping half-open ranges.

#include <vector>

namespace juce {
template <typename Type>
class SparseSet;
}

namespace corvantide {

struct SlotRange {
  int start = 0;
  int end = 0;  // one past the last slot
  bool operator==(const SlotRange&) const = default;
};

class SlotSelection {
 public:
  SlotSelection() = default;
  // Sorts the ranges, joins overlapping or touching ones (as the table view
  // does) and keeps only slots 0 to 127.
  explicit SlotSelection(std::vector<SlotRange> ranges);
  static SlotSelection range(int start, int end) { return SlotSelection({{start, end}}); }
  static SlotSelection fromSparseSet(const juce::SparseSet<int>& set);

  const std::vector<SlotRange>& ranges() const { return ranges_; }
  int numRanges() const { return static_cast<int>(ranges_.size()); }
  int count() const;
  bool empty() const { return ranges_.empty(); }
  int first() const;  // -1 when empty
  int last() const;   // -1 when empty
  std::vector<int> indices() const;

 private:
  std::vector<SlotRange> ranges_;
};

}  // namespace corvantide

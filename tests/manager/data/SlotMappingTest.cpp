// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/SlotMapping.h"

#include <gtest/gtest.h>

#include "tests/manager/data/TestPatches.h"

#include <vector>

namespace corvantide {
namespace {

// The first `count` entries of a mapping: which old slot each new slot holds.
std::vector<int> head(const SlotMapping& m, int count) {
  // count must not exceed the size of the mapping.
  return std::vector<int>(m.begin(), m.begin() + count);
}

TEST(SlotSelection, SortsJoinsAndClipsRanges) {
  // Normalisation traced: {-5,1} is clipped to {0,1}, {3,5} and {4,6} overlap and join to {3,6},
  // {9,9} is empty and dropped, and {120,200} is clipped to {120,128}. The result is sorted by
  // start.
  const SlotSelection s({{7, 8}, {3, 5}, {4, 6}, {120, 200}, {-5, 1}, {9, 9}});
  EXPECT_EQ(s.ranges(), (std::vector<SlotRange>{{0, 1}, {3, 6}, {7, 8}, {120, 128}}));
  // Thirteen slots in all, the last being 127 because ends are exclusive.
  EXPECT_EQ(s.count(), 1 + 3 + 1 + 8);
  EXPECT_EQ(s.first(), 0);
  EXPECT_EQ(s.last(), 127);
  // Touching ranges are one range, as in the table view's selection.
  EXPECT_EQ(SlotSelection({{3, 5}, {5, 6}}).numRanges(), 1);
}

struct MoveCase {
  const char* what;
  std::vector<SlotRange> selection;
  int target;
  std::vector<int> expected;  // empty: refused
  friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << testkit::label(c.what); }
};

class BlockMove : public testing::TestWithParam<MoveCase> {};

TEST_P(BlockMove, ProducesTheOrder) {
  const auto& c = GetParam();
  // The target counts in old slot numbers: the block goes in front of whatever was in slot target
  // before the move.
  const auto mapping = blockMoveMapping(c.target, SlotSelection(c.selection));
  if (c.expected.empty()) {
    EXPECT_FALSE(mapping.has_value());
    return;
  }
  ASSERT_TRUE(mapping.has_value());
  EXPECT_EQ(head(*mapping, static_cast<int>(c.expected.size())), c.expected);
}

// "2,3,6 to 5": the unselected slots before old 5 (0, 1 and 4) come first, then the block 2, 3, 6,
// then old 5 and 7. A target that would leave the order unchanged, onto or right behind a single
// block, is refused. Target 2 inside a split selection is accepted, because it still gathers the
// block.
INSTANTIATE_TEST_SUITE_P(
    Orders, BlockMove,
    testing::Values(
        MoveCase{"3-4 to 0", {{3, 5}}, 0, {3, 4, 0, 1, 2, 5}},
        MoveCase{"0-1 to 5", {{0, 2}}, 5, {2, 3, 4, 0, 1, 5}},
        MoveCase{"5-6 to 8: old 7 first, then the block", {{5, 7}}, 8, {0, 1, 2, 3, 4, 7, 5, 6, 8}},
        MoveCase{"5-6 to 7 (right behind the block)", {{5, 7}}, 7, {}},
        MoveCase{"5-6 to 5 (onto itself)", {{5, 7}}, 5, {}}, MoveCase{"5-6 to 6 (inside)", {{5, 7}}, 6, {}},
        MoveCase{"2,3,6 to 0", {{2, 4}, {6, 7}}, 0, {2, 3, 6, 0, 1, 4, 5, 7}},
        MoveCase{"2,3,6 to 10", {{2, 4}, {6, 7}}, 10, {0, 1, 4, 5, 7, 8, 9, 2, 3, 6, 10}},
        MoveCase{"2,3,6 to 5", {{2, 4}, {6, 7}}, 5, {0, 1, 4, 2, 3, 6, 5, 7}},
        MoveCase{"2,3,6 to 2", {{2, 4}, {6, 7}}, 2, {0, 1, 2, 3, 6, 4, 5, 7}},
        MoveCase{"empty selection", {}, 3, {}}, MoveCase{"target past the end", {{0, 1}}, 129, {}}));

TEST(BlockMove, TargetAtTheEndPutsTheBlockLast) {
  // A target equal to kSlotCount is accepted and puts the block after every other slot.
  const auto mapping = blockMoveMapping(kSlotCount, SlotSelection::range(0, 2));
  ASSERT_TRUE(mapping.has_value());
  EXPECT_EQ((*mapping)[0], 2);
  // The 126 unselected slots 2 to 127 move up into new slots 0 to 125.
  EXPECT_EQ((*mapping)[125], 127);
  EXPECT_EQ((*mapping)[126], 0);
  EXPECT_EQ((*mapping)[127], 1);
}

TEST(Swap, OneRangeExchangesPairwiseInAscendingOrder) {
  // 2-4 with 3: (2,3), then (3,4), then (4,5) on what stands there by then.
  EXPECT_EQ(head(fileSwapMapping(3, SlotSelection::range(2, 5)), 7), (std::vector<int>{0, 1, 3, 4, 5, 2, 6}));
  // Pairs (0,5) and (1,6) are exchanged, so new slots 0 and 1 hold old 5 and 6, and new 5 and 6
  // hold old 0 and 1.
  EXPECT_EQ(head(fileSwapMapping(5, SlotSelection::range(0, 2)), 7), (std::vector<int>{5, 6, 2, 3, 4, 0, 1}));
}

TEST(Swap, SeveralRangesCopyOverTheTargetAndKeepTheSelection) {
  // With two ranges, slots 4 and 5 are overwritten by old 0 and 2 while the selected slots keep
  // their content, so old 4 and 5 are no longer anywhere.
  EXPECT_EQ(head(fileSwapMapping(4, SlotSelection({{0, 1}, {2, 3}})), 7),
            (std::vector<int>{0, 1, 2, 3, 0, 2, 6}));
  // The unit's mirror exchanges pairwise whatever the number of ranges.
  EXPECT_EQ(head(pairwiseSwapMapping(4, SlotSelection({{0, 1}, {2, 3}})), 7),
            (std::vector<int>{4, 1, 5, 3, 0, 2, 6}));
}

TEST(Swap, PairsPastTheLastSlotAreSkipped) {
  const auto m = pairwiseSwapMapping(127, SlotSelection::range(0, 2));
  // Only the pair (0,127) is in range; the pair (1,128) is skipped, so slot 1 keeps its own
  // content.
  EXPECT_EQ(m[0], 127);
  EXPECT_EQ(m[127], 0);
  EXPECT_EQ(m[1], 1);
}

}  // namespace
}  // namespace corvantide

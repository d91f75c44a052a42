// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/update/FlashMemory.h"

#include <gtest/gtest.h>

namespace corvantide::sim {
namespace {

using Bytes = std::vector<uint8_t>;

// A single write call: a start address and the bytes written there.
struct Write {
  uint32_t address;
  Bytes bytes;
};

// A table row: the writes are applied in order, and the exact run list is expected afterwards.
struct MergeCase {
  const char* name;
  std::vector<Write> writes;
  FlashMemory::Runs runs;
};

class FlashMerges : public ::testing::TestWithParam<MergeCase> {};

TEST_P(FlashMerges, KeepRunsDisjointAndNewestBytes) {
  FlashMemory flash;
  for (const Write& w : GetParam().writes) flash.write(w.address, w.bytes.data(), w.bytes.size());
  // The whole run list is compared, start addresses and bytes alike, so runs must stay sorted,
  // disjoint and merged.
  EXPECT_EQ(flash.runs(), GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FlashMerges,
    ::testing::Values(
        MergeCase{"Appends", {{100, {1, 2}}, {102, {3}}}, {{100, {1, 2, 3}}}},
        MergeCase{"GapKeepsTwoRuns", {{100, {1}}, {102, {3}}}, {{100, {1}}, {102, {3}}}},
        MergeCase{"OverwriteInside", {{100, {1, 2, 3, 4}}, {101, {9, 9}}}, {{100, {1, 9, 9, 4}}}},
        MergeCase{"BridgesTwoRuns",
                  {{100, {1, 2}}, {104, {5, 6}}, {101, {7, 7, 7, 7}}},
                  {{100, {1, 7, 7, 7, 7, 6}}}},
        MergeCase{"StartsBeforeARun", {{100, {1, 2}}, {98, {8, 8, 8}}}, {{98, {8, 8, 8, 2}}}},
        MergeCase{"EndOfAddressSpaceClips", {{0xFFFFFFFE, {1, 2, 3, 4}}}, {{0xFFFFFFFE, {1, 2}}}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(FlashMemory, ReadsErasedBytesOutsideRuns) {
  FlashMemory flash;
  const uint8_t bytes[] = {1, 2};
  flash.write(10, bytes, 2);
  // Any byte outside a run reads back as 0xFF, even inside a read that also covers written bytes.
  EXPECT_EQ(flash.read(9, 4), (Bytes{0xFF, 1, 2, 0xFF}));
  EXPECT_EQ(flash.read(11, 1), (Bytes{2}));
}

}  // namespace
}  // namespace corvantide::sim

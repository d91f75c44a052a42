// SPDX-License-Identifier: GPL-3.0-or-later
// Slices arriving at either end of the link, as a held-up cable delivers
// them: each case is a run of slices (index, count, the byte that fills its
// data) and what the assembly makes of each.
#include "manager/wire/SliceAssembly.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvantide {
namespace {

using Outcome = SliceAssembly::Outcome;

struct Slice {
  int index;
  int count;
  uint8_t fill;  // the data: 128 bytes of it (the last slice of a message: 10)
  Outcome outcome;
};

struct AssemblyCase {
  const char* name;
  std::vector<Slice> slices;
  std::vector<uint8_t> joined;  // the fill of each 128 bytes of the last complete message
};

std::vector<uint8_t> args(const Slice& s) {
  std::vector<uint8_t> bytes = {static_cast<uint8_t>(s.index), static_cast<uint8_t>(s.count)};
  bytes.resize(2 + (s.index + 1 == s.count ? 10 : 128), s.fill);
  return bytes;
}

class Assembly : public ::testing::TestWithParam<AssemblyCase> {};

TEST_P(Assembly, TakesOnlyTheSlicesOfOneMessage) {
  SliceAssembly assembly;
  std::vector<uint8_t> joined;
  for (size_t i = 0; i < GetParam().slices.size(); ++i) {
    const auto& slice = GetParam().slices[i];
    const auto bytes = args(slice);
    EXPECT_EQ(assembly.add(bytes.data(), static_cast<int>(bytes.size())), slice.outcome) << "slice " << i;
    if (slice.outcome != Outcome::Complete) continue;
    joined.clear();
    for (int at = 0; at < assembly.payloadLength(); at += 128) joined.push_back(assembly.payload()[at]);
  }
  EXPECT_EQ(joined, GetParam().joined);
}

constexpr auto kDropped = Outcome::Dropped;
constexpr auto kAccepted = Outcome::Accepted;
constexpr auto kComplete = Outcome::Complete;

INSTANTIATE_TEST_SUITE_P(
    Cases, Assembly,
    ::testing::Values(
        AssemblyCase{
            "InOrder", {{0, 3, 1, kAccepted}, {1, 3, 2, kAccepted}, {2, 3, 3, kComplete}}, {1, 2, 3}},
        AssemblyCase{"GapThenRestart",
                     {{0, 3, 1, kAccepted},
                      {2, 3, 3, kDropped},
                      {0, 3, 1, kAccepted},
                      {1, 3, 2, kAccepted},
                      {2, 3, 3, kComplete}},
                     {1, 2, 3}},
        // The flags of a finished message do not let its late slices in again.
        AssemblyCase{"LateSliceAfterCompletion",
                     {{0, 2, 1, kAccepted}, {1, 2, 2, kComplete}, {1, 2, 9, kDropped}},
                     {1, 2}},
        // A slice index already taken is never written over.
        AssemblyCase{"IndexAlreadyTaken",
                     {{0, 3, 1, kAccepted},
                      {1, 3, 2, kAccepted},
                      {0, 3, 4, kAccepted},
                      {1, 3, 5, kAccepted},
                      {1, 3, 2, kDropped},  // other bytes: one of the two is a stray
                      {2, 3, 6, kDropped}},
                     {}},
        AssemblyCase{"SameSliceTwiceIsHarmless",
                     {{0, 3, 1, kAccepted}, {1, 3, 2, kAccepted}, {1, 3, 2, kDropped}, {2, 3, 3, kComplete}},
                     {1, 2, 3}},
        AssemblyCase{"OtherCount",
                     {{0, 3, 1, kAccepted}, {1, 4, 2, kDropped}, {1, 3, 2, kAccepted}, {2, 3, 3, kComplete}},
                     {1, 2, 3}},
        // A message abandoned at slice 2, sent again whole; its slice 2 from
        // the first try then arrives just where the next message waits for
        // its own slice 2 (held up too).
        AssemblyCase{"StrayFillingTheGapOfTheNextMessage",
                     {{0, 3, 1, kAccepted},
                      {1, 3, 2, kAccepted},
                      {0, 3, 1, kAccepted},
                      {1, 3, 2, kAccepted},
                      {2, 3, 3, kComplete},
                      {0, 3, 7, kAccepted},
                      {1, 3, 8, kAccepted},
                      {2, 3, 3, kDropped},
                      {0, 3, 7, kAccepted},
                      {1, 3, 8, kAccepted},
                      {2, 3, 9, kComplete}},
                     {7, 8, 9}}),
    [](const ::testing::TestParamInfo<AssemblyCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace corvantide

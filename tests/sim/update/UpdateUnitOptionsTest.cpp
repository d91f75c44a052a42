// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/update/UpdateUnitOptions.h"

#include <gtest/gtest.h>

namespace corvantide::sim {
namespace {

// The text before the colon picks the edition and the rest is a comma-separated knob list; a knob
// given without a value, like wrong-start, counts as 1.
TEST(UpdateUnitOptions, ParsesEveryKnob) {
  UpdateUnitOptions o;
  std::string error;
  ASSERT_TRUE(ParseUpdateUnitOptions(
      "FS:proto=1,sub=gd32,kbd=stm32,drop=3,corrupt=1,checksum-errors=2,flash-fail=1000,wrong-start,"
      "wrong-total=4,unplug-after=20",
      o, error))
      << error;
  EXPECT_EQ(o.edition, 1);
  EXPECT_EQ(o.protocolVersion, 1);
  EXPECT_EQ(o.subBoard, ControllerVariant::Gd32);
  EXPECT_EQ(o.keyboard, ControllerVariant::Stm32);
  EXPECT_EQ(o.dropReplies, 3);
  EXPECT_EQ(o.corruptReplies, 1);
  EXPECT_EQ(o.checksumErrors, 2);
  EXPECT_EQ(o.flashFailOffset, 1000);
  EXPECT_EQ(o.wrongStarts, 1);
  EXPECT_EQ(o.wrongTotals, 4);
  EXPECT_EQ(o.unplugAfter, 20);
}

struct EditionCase {
  const char* text;
  int edition;
};

class Editions : public ::testing::TestWithParam<EditionCase> {};

TEST_P(Editions, AreNamedByModelCode) {
  UpdateUnitOptions o;
  std::string error;
  ASSERT_TRUE(ParseUpdateUnitOptions(GetParam().text, o, error)) << error;
  EXPECT_EQ(o.edition, GetParam().edition);
  // An edition code given without a proto knob leaves the protocol at version 2.
  EXPECT_EQ(o.protocolVersion, 2);
}

// "GR:" shows that an empty knob list after the colon is accepted, and "none" selects edition 0.
INSTANTIATE_TEST_SUITE_P(Table, Editions,
                         ::testing::Values(EditionCase{"FS", 1}, EditionCase{"CP", 2}, EditionCase{"wd", 3},
                                           EditionCase{"GR:", 4}, EditionCase{"none", 0}));

class Refused : public ::testing::TestWithParam<const char*> {};

// A refused text leaves the options exactly as they were: dropReplies stays 7 even for
// "FS:drop=1,proto=9", where a valid knob comes before the bad one.
TEST_P(Refused, WithAReasonAndNoChange) {
  UpdateUnitOptions o;
  o.dropReplies = 7;
  std::string error;
  EXPECT_FALSE(ParseUpdateUnitOptions(GetParam(), o, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(o.dropReplies, 7);
}

// Covers an empty text, an unknown code, an out-of-range proto, an unknown chip, a knob missing
// its value, a negative value, trailing junk, an unknown knob and values too large to fit.
INSTANTIATE_TEST_SUITE_P(Table, Refused,
                         ::testing::Values("", "XX", "FS:proto=3", "FS:sub=avr", "FS:drop", "FS:drop=-1",
                                           "FS:drop=2x", "FS:bogus=1", "FS:flash-fail",
                                           "FS:flash-fail=0x1FFFFFFFF", "FS:unplug-after=99999999999",
                                           "FS:drop=1,proto=9"));

}  // namespace
}  // namespace corvantide::sim

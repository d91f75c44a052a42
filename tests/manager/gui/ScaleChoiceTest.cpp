// SPDX-License-Identifier: GPL-3.0-or-later
// The window's sizes: the automatic choice for a first start from the main
// display's usable area, and the entries of the size choice.
#include <gtest/gtest.h>

#include "manager/gui/ScaleChoice.h"

namespace corvantide::testkit {
namespace {

struct DisplayCase {
  const char* label;
  int width;
  int height;
  const char* size;
};

class AutomaticSize : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(AutomaticSize, FollowsTheUsableArea) {
  const DisplayCase& c = GetParam();
  const int id = ScaleChoice::automaticId(c.width, c.height);
  ASSERT_GE(id, 1);
  ASSERT_LE(id, ScaleChoice::kEntries);
  EXPECT_EQ(ScaleChoice::textOf(ScaleChoice::indexOf(id)), c.size);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, AutomaticSize,
    ::testing::Values(DisplayCase{"FullHd", 1920, 1040, "110%"}, DisplayCase{"Laptop", 1366, 728, "80%"},
                      // 0.756 is below 0.8: 0.2 is added.
                      DisplayCase{"SmallLaptop", 1280, 680, "90%"}, DisplayCase{"Wide", 2560, 1400, "150%"},
                      // Exactly the design size, and exactly 80 % of it: whole
                      // steps, not the step below that binary fractions make.
                      DisplayCase{"DesignSize", 1440, 900, "100%"},
                      DisplayCase{"EightyPercent", 1152, 720, "80%"},
                      // At least 0.6, and 0.2 more: the smallest screens get 80 %.
                      DisplayCase{"Tiny", 640, 400, "80%"}, DisplayCase{"Huge", 7680, 4320, "150%"}),
    [](const auto& param) { return std::string(param.param.label); });

TEST(SizeEntries, RunFromSixtyToOneHundredFiftyPercentWithLargeIconsFromNinety) {
  const char* texts[] = {"60%", "70%", "80%", "90%", "100%", "110%", "120%", "130%", "140%", "150%"};
  for (int i = 0; i < ScaleChoice::kEntries; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ScaleChoice::textOf(i), texts[i]);
    EXPECT_FLOAT_EQ(ScaleChoice::scaleOf(i), 0.6f + 0.1f * static_cast<float>(i));
    EXPECT_EQ(ScaleChoice::idOf(i), i + 1);
    EXPECT_EQ(ScaleChoice::usesLargeIcons(i), i >= 3);
  }
}

}  // namespace
}  // namespace corvantide::testkit

// SPDX-License-Identifier: GPL-3.0-or-later
// The window on the screen: the automatic size made smaller until the whole
// window, title bar included, fits the usable area, and the place of a
// window within that area.
#include <gtest/gtest.h>

#include "manager/gui/ScaleChoice.h"
#include "manager/gui/WindowPlacement.h"

namespace corvantide::testkit {
namespace {

// JUCE's standalone host: a title bar of 26 and a border of 1.
const juce::BorderSize<int> kHostFrame{27, 1, 1, 1};

struct FitCase {
  const char* label;
  int width;
  int height;
  const char* size;
};

class FittingSize : public ::testing::TestWithParam<FitCase> {};

TEST_P(FittingSize, KeepsTheWholeWindowInTheUsableArea) {
  const FitCase& c = GetParam();
  const juce::Rectangle<int> area{0, 0, c.width, c.height};
  const int index = WindowPlacement::largestFittingEntry(
      ScaleChoice::indexOf(ScaleChoice::automaticId(c.width, c.height)), area, kHostFrame);
  EXPECT_EQ(ScaleChoice::textOf(index), c.size);
  const auto window = WindowPlacement::windowSize(index, kHostFrame);
  if (index > 0) {
    EXPECT_LE(window.getWidth(), c.width);
    EXPECT_LE(window.getHeight(), c.height);
  }
}

INSTANTIATE_TEST_SUITE_P(Displays, FittingSize,
                         ::testing::Values(
                             // 130 % makes a window 1874 x 1207 with its title bar.
                             FitCase{"FullHdPlus", 1920, 1200, "120%"}, FitCase{"FullHd", 1920, 1040, "110%"},
                             FitCase{"Wide", 2560, 1400, "150%"},
                             FitCase{"DesignSizeWithTheFrame", 1442, 928, "100%"},
                             FitCase{"OnePixelShort", 1442, 927, "90%"},
                             // The display's size alone makes these 80 % and 90 % (0.2 added below 0.8).
                             FitCase{"Laptop", 1366, 728, "70%"}, FitCase{"SmallLaptop", 1280, 680, "70%"},
                             // Nothing fits: the smallest entry.
                             FitCase{"Tiny", 640, 400, "60%"}),
                         [](const auto& param) { return std::string(param.param.label); });

TEST(WindowSize, CountsWholeTenthsAndRoundsPartsOfAPixelUp) {
  EXPECT_EQ(WindowPlacement::windowSize(4, {}), juce::Rectangle<int>(1440, 900));
  EXPECT_EQ(WindowPlacement::windowSize(5, {}), juce::Rectangle<int>(1584, 990)) << "110 %, exactly";
  EXPECT_EQ(WindowPlacement::windowSize(7, kHostFrame), juce::Rectangle<int>(1875, 1207)) << "130 %";
}

TEST(WindowPlace, MovesUpAndLeftIntoTheAreaButNeverPastItsTopLeft) {
  const juce::Rectangle<int> area{0, 30, 1920, 1170};  // a panel above
  struct Case {
    juce::Rectangle<int> window;
    juce::Point<int> place;
  };
  const Case cases[] = {
      {{100, 100, 1000, 700}, {100, 100}},   // fits where it is
      {{100, 100, 2000, 1207}, {0, 30}},     // larger than the area: its corner
      {{100, 100, 1875, 1207}, {45, 30}},    // each way on its own
      {{500, 600, 1000, 700}, {500, 500}},   // up to end at the area's bottom
      {{1500, 100, 1000, 700}, {920, 100}},  // left to end at its right
      {{-50, -4, 1000, 700}, {0, 30}},       // never above or left of it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window.toString());
    EXPECT_EQ(WindowPlacement::placeWithin(c.window, area), c.place);
  }
}

}  // namespace
}  // namespace corvantide::testkit

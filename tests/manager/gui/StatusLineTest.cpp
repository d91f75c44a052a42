// SPDX-License-Identifier: GPL-3.0-or-later
// The status line clears itself 6000 ms after the last text, looking every
// 500 ms; the clock here is the test's.
#include <gtest/gtest.h>

#include "manager/gui/AutoResetLabel.h"

namespace corvantide::testkit {
namespace {

// The label reads its time through the lambda below, so a test moves the clock by assigning now
// and never waits on a real timer.
class StatusLine : public ::testing::Test {
 protected:
  juce::ScopedJuceInitialiser_GUI juce_;
  int64_t now = 1000;
  AutoResetLabel label{[this] { return now; }};

  // Sets the clock first and then runs one tick, so the text returned is what the label shows once
  // it has looked at that moment.
  juce::String at(int64_t ms) {
    now = ms;
    label.tick();
    return label.getText();
  }
};

TEST_F(StatusLine, ClearsSixSecondsAfterTheLastText) {
  now = 1000;
  label.showStatusMessage("Nothing in clipboard.");
  EXPECT_EQ(at(6999), "Nothing in clipboard.");
  // The text was set at 1000, so 1000 + 6000 = 7000 is the first moment it is cleared; at 6999 it
  // is still shown.
  EXPECT_EQ(at(7000), "");
}

TEST_F(StatusLine, ANewTextStartsTheSixSecondsAgain) {
  label.showStatusMessage("first");
  now = 4000;
  label.showStatusMessage("second");
  // The second text came at 4000, so it lasts until 4000 + 6000 = 10000, while the first text
  // alone would have gone at 7000.
  EXPECT_EQ(at(7000), "second") << "six seconds after the first, three after the second";
  EXPECT_EQ(at(9999), "second");
  EXPECT_EQ(at(10000), "");
}

TEST_F(StatusLine, IsBlackWithItsOwnTextColour) {
  EXPECT_EQ(label.findColour(juce::Label::backgroundColourId), juce::Colour(0xFF000000));
  EXPECT_EQ(label.findColour(juce::Label::textColourId), juce::Colour(0xFFB69234));
  label.setSize(400, 28);
  label.showStatusMessage("Import completed!");
  juce::Image image(juce::Image::ARGB, 400, 28, true);
  juce::Graphics g(image);
  label.paintEntireComponent(g, false);
  bool hasText = false;
  // Only the left half is scanned for a pixel whose red is above 0x80; the black background never
  // has one, so such a pixel can only come from the text colour.
  for (int x = 0; x < 200 && !hasText; ++x)
    for (int y = 0; y < 28 && !hasText; ++y) hasText = image.getPixelAt(x, y).getRed() > 0x80;
  // The far right pixel of the top row is black, so the background fills the whole width and not
  // only the part behind the text.
  EXPECT_EQ(image.getPixelAt(399, 0), juce::Colour(0xFF000000));
  EXPECT_TRUE(hasText) << "the text is drawn in its colour";
}

}  // namespace
}  // namespace corvantide::testkit

// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_win/gui/PackageDetailsBox.h"

#include "files/PathForDisplay.h"
#include "updater_widgets/UpdaterFont.h"
#include "updater_win/gui/UpdateWindowLook.h"

namespace corvantide {

namespace Look = UpdateWindowLook;

namespace {

constexpr int kWidth = 760, kMargin = 24, kHeadingHeight = 34, kButtonArea = 80, kMostTableHeight = 420;
constexpr float kTableFontHeight = 17.0f;

}  // namespace

PackageDetailsBox::PackageDetailsBox(const std::string& path, PackageDetails details)
    : heading_(juce::String::fromUTF8(ShortenedPath(path, 64).c_str())),
      table_({UpdaterFont::boxes(kTableFontHeight), juce::Colours::white, Look::kOrange}),
      ok_("OK", Look::boxButtons()) {
  // The table is as wide as the viewport less a scroll bar, so the always-shown vertical bar never
  // covers it and no horizontal scrolling is needed.
  table_.setSize(kWidth - 2 * kMargin - viewport_.getScrollBarThickness(), 0);
  table_.setDetails(std::move(details));
  // false: the viewport does not own the table, which is a member and goes with the box.
  viewport_.setViewedComponent(&table_, false);
  viewport_.setScrollBarsShown(true, false);
  viewport_.setWantsKeyboardFocus(false);
  addAndMakeVisible(viewport_);
  ok_.setDefault(true);
  ok_.onClick = [this] { answer(0); };
  addAndMakeVisible(ok_);
  // The box is 24 margin + 34 heading + table + 80 for OK, with the table capped at 420: a
  // 600-pixel table gives 558 and scrolls, and a 200-pixel one gives 338.
  const int tableHeight = std::min(table_.getHeight(), kMostTableHeight);
  setSize(kWidth, kMargin + kHeadingHeight + tableHeight + kButtonArea);
}

void PackageDetailsBox::paint(juce::Graphics& g) {
  Look::paintBackground(g, getLocalBounds().toFloat());
  g.setColour(juce::Colours::white);
  g.setFont(UpdaterFont::boxes(Look::kFontHeight));
  // The lowest 8 pixels of the heading's 34 are left as space above the table; a heading too long
  // for the width ends in an ellipsis.
  g.drawText(heading_, kMargin, kMargin, getWidth() - 2 * kMargin, kHeadingHeight - 8,
             juce::Justification::centredLeft, true);
}

void PackageDetailsBox::resized() {
  viewport_.setBounds(kMargin, kMargin + kHeadingHeight, getWidth() - 2 * kMargin,
                      getHeight() - kMargin - kHeadingHeight - kButtonArea);
  // OK is centred: (760 - 150) / 2 = 305, with its bottom 22 above the box's.
  ok_.setBounds((getWidth() - 150) / 2, getHeight() - 36 - 22, 150, 36);
}

}  // namespace corvantide

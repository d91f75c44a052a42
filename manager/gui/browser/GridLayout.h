// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the 128 slots of a grid lie, and how a name is put into a cell.
//
// With the grid's width W and height H: the row height is (H - 25) / 16, the
// column width W / 8; slot i lies in column i / 16 and row i % 16. Each slot
// has a number badge (0.295 of the column, showing i + 1) and beside it the
// cell with the name (0.7 of the column).
#include <juce_graphics/juce_graphics.h>

namespace corvantide {

struct GridLayout {
  static constexpr int kRows = 16;
  static constexpr int kColumns = 8;

  int width = 0;
  int height = 0;

  int rowHeight() const { return (height - 25) / 16; }
  int columnWidth() const { return width / 8; }
  int badgeWidth() const;
  int cellWidth() const;
  juce::Rectangle<int> badgeBounds(int slot) const;
  juce::Rectangle<int> cellBounds(int slot) const;
};

// The lines a cell shows: one line for up to 8 characters; otherwise two of
// at most 8, broken at a blank when one allows it (the last such blank),
// else after the 8th character, without blanks at the break. Blanks that pad
// the end of a name are not shown.
juce::StringArray cellLines(const juce::String& name);

}  // namespace corvantide

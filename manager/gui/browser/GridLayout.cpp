// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/browser/GridLayout.h"

namespace corvantide {
namespace {

constexpr int kRows = GridLayout::kRows;
constexpr int kColumns = GridLayout::kColumns;
constexpr int kLineLength = 8;

}  // namespace

// Truncated to whole pixels. A column of 84 gives a badge of 24 and a cell of 58, leaving 2 pixels
// between columns.
int GridLayout::badgeWidth() const {
  return static_cast<int>(columnWidth() * 0.295);
}

int GridLayout::cellWidth() const {
  return static_cast<int>(columnWidth() * 0.7);
}

juce::Rectangle<int> GridLayout::badgeBounds(int slot) const {
  const int column = slot / kRows;
  const int row = slot % kRows;
  // The column's left edge is computed as column * width / 8 rather than column * columnWidth(),
  // so rounding does not pile up across columns. For a width of 670, column 7 starts at 587 and
  // not 582. Rows are 2 pixels apart.
  return {column * width / kColumns + 1, row * (rowHeight() + 2) + 1, badgeWidth(), rowHeight()};
}

juce::Rectangle<int> GridLayout::cellBounds(int slot) const {
  const int column = slot / kRows;
  const int row = slot % kRows;
  // Same slot origin as the badge, moved right by the badge width. For a 672 x 629 grid, slot 17
  // (column 1, row 1) has its cell at x 109, y 40.
  return {column * width / kColumns + 1 + badgeWidth(), row * (rowHeight() + 2) + 1, cellWidth(),
          rowHeight()};
}

juce::StringArray cellLines(const juce::String& name) {
  const auto text = name.trimCharactersAtEnd(" ");
  if (text.length() <= kLineLength) return {text};
  // Tries blanks from index 8 down. A blank at index 8 still leaves 8 characters on the first
  // line: "WARM PAD LONG" splits into "WARM PAD" and "LONG".
  for (int blank = juce::jmin(kLineLength, text.length() - 1); blank > 0; --blank) {
    if (text[blank] != ' ') continue;
    const auto first = text.substring(0, blank).trimCharactersAtEnd(" ");
    const auto second = text.substring(blank).trimCharactersAtStart(" ");
    // The empty check rejects a break where only leading blanks would form the first line.
    if (first.length() <= kLineLength && second.length() <= kLineLength && first.isNotEmpty())
      return {first, second};
  }
  // Without a usable blank, the first line is the first 8 characters and the second line takes all
  // the rest, however long.
  return {text.substring(0, kLineLength).trimCharactersAtEnd(" "),
          text.substring(kLineLength).trimCharactersAtStart(" ")};
}

}  // namespace corvantide

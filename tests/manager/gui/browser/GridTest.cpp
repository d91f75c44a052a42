// SPDX-License-Identifier: GPL-3.0-or-later
// The grid's arithmetic, the two-line rule for names, the cells' painting
// and drop zones, painted into images without a window.
#include <gtest/gtest.h>

#include "manager/gui/browser/BrowserLooks.h"
#include "manager/gui/browser/GridLayout.h"
#include "tests/manager/gui/browser/BrowserFixture.h"

namespace corvantide {
namespace {

using namespace browserlooks;

// Traced: rows are (629 - 25) / 16 = 37 high with 2 pixels between them, so slot s of a column
// starts at y = 39 * s + 1 and slot 15 at 586; columns are 84 wide, each a badge of int(84 *
// 0.295) = 24 then a cell of int(84 * 0.7) = 58, so slot 16 starts at x = 84 + 1 + 24 = 109 and
// slot 127, in column 7, at 613.
TEST(GridLayout, FillsColumnsTopToBottomThenLeftToRight) {
  const GridLayout grid{kBrowserWidth, kGridHeight};
  EXPECT_EQ(grid.rowHeight(), (629 - 25) / 16);
  EXPECT_EQ(grid.columnWidth(), 84);
  for (int slot = 0; slot < 16; ++slot) {
    EXPECT_EQ(grid.cellBounds(slot).getX(), grid.cellBounds(0).getX()) << slot;
    EXPECT_EQ(grid.cellBounds(slot).getY(), slot * (grid.rowHeight() + 2) + 1) << slot;
  }
  EXPECT_EQ(grid.cellBounds(16).getY(), grid.cellBounds(0).getY());
  EXPECT_EQ(grid.cellBounds(16).getX(), 84 + 1 + grid.badgeWidth());
  EXPECT_EQ(grid.cellBounds(127).getX(), 7 * 84 + 1 + grid.badgeWidth());
  EXPECT_EQ(grid.badgeWidth(), static_cast<int>(84 * 0.295));
  EXPECT_EQ(grid.cellWidth(), static_cast<int>(84 * 0.7));
  EXPECT_EQ(grid.badgeBounds(37).getRight(), grid.cellBounds(37).getX());
  EXPECT_LE(grid.cellBounds(15).getBottom(), kGridHeight);
}

// One name and the lines cellLines is expected to make from it.
struct LinesCase {
  const char* name;
  std::vector<std::string> lines;
};

class CellLines : public testing::TestWithParam<LinesCase> {};

TEST_P(CellLines, BreakAtABlankWithinEightCharacters) {
  const auto lines = cellLines(GetParam().name);
  std::vector<std::string> got;
  for (const auto& l : lines) got.push_back(l.toStdString());
  EXPECT_EQ(got, GetParam().lines);
}

// Names of eight characters or fewer stay on one line and trailing blanks are dropped; Bass Guitar
// and Big Fat Synth break at a blank, Brassbra ss at the blank just after eight characters, while
// Pad Strings Warm is cut after eight characters despite its blank at index 3, and NoBlanksAtAll,
// having none, is cut there too.
INSTANTIATE_TEST_SUITE_P(Names, CellLines,
                         testing::Values(LinesCase{"Lead", {"Lead"}}, LinesCase{"EightChr", {"EightChr"}},
                                         LinesCase{"Bass Guitar", {"Bass", "Guitar"}},
                                         LinesCase{"Big Fat Synth", {"Big Fat", "Synth"}},
                                         LinesCase{"Pad Strings Warm", {"Pad Stri", "ngs Warm"}},
                                         LinesCase{"Brassbra ss", {"Brassbra", "ss"}},
                                         LinesCase{"NoBlanksAtAll", {"NoBlanks", "AtAll"}},
                                         LinesCase{"Organ       ", {"Organ"}}),
                         [](const testing::TestParamInfo<LinesCase>& c) {
                           // gtest parameter names may hold only letters, digits and underscores,
                           // so each bank name passes through testkit::label first.
                           return testkit::label(c.param.name);
                         });

// Painting one cell of a model into an image.
class CellPainting : public testkit::BrowserFixture {
 protected:
  // 58 by 37 is the cell width and row height worked out for the full grid above.
  static constexpr int kWidth = 58;
  static constexpr int kHeight = 37;

  // Each call rewrites the scratch bank with one patch in slot 0, opens it into a fresh model,
  // paints that cell and releases the entry it opened.
  juce::Image paintCell(const std::string& name, DropHighlight highlight = DropHighlight::None) {
    const auto file = scratch_.scratch.file("cells.corva");
    CorvaDat bank;
    testkit::putPatch(bank, 0, name);
    writeSingleBankFile(bank, file.getFullPathName().toStdString());
    SlotGridModel model(banks, statusLine);
    model.setEntry(banks.openSingleBankFile(file.getFullPathName().toStdString()));
    model.reload();
    juce::Image image(juce::Image::ARGB, kWidth, kHeight, true);
    juce::Graphics g(image);
    model.paintCell(g, 0, kWidth, kHeight, false, highlight);
    banks.release(model.getEntry());
    return image;
  }

  // Rows that hold text pixels (near white).
  static std::vector<int> textRows(const juce::Image& image) {
    std::vector<int> rows;
    for (int y = 0; y < image.getHeight(); ++y)
      for (int x = 4; x < image.getWidth() - 4; ++x)
        if (image.getPixelAt(x, y).getBrightness() > 0.8f) {
          rows.push_back(y);
          break;
        }
    return rows;
  }
};

TEST_F(CellPainting, ShortNamesTakeOneCentredLineLongerOnesTwoHalves) {
  const auto one = textRows(paintCell("EightChr"));
  ASSERT_FALSE(one.empty());
  // With a height of 37, one line keeps its text rows strictly between rows 9 and 27.
  EXPECT_GT(one.front(), kHeight / 4);
  EXPECT_LT(one.back(), kHeight * 3 / 4);

  const auto two = textRows(paintCell("Bass Guitar"));
  ASSERT_FALSE(two.empty());
  // Two lines reach above row 9 and below row 25, near the top and bottom.
  EXPECT_LT(two.front(), kHeight / 4);
  EXPECT_GT(two.back(), kHeight * 3 / 4 - 2);
  // The two lines leave a gap between them.
  bool gap = false;
  // A jump of more than one row between listed rows means blank rows between the lines.
  for (size_t i = 1; i < two.size(); ++i) gap = gap || two[i] - two[i - 1] > 1;
  EXPECT_TRUE(gap);
}

TEST_F(CellPainting, DropHighlightsFrameTheMiddleAndLineTheEdges) {
  const juce::Colour red(kDropFrame), green(kDropLine);
  // An empty name paints no text, so only the highlight is checked: the middle frame is red on the
  // left, top and bottom edges one pixel in, with a centre that is not.
  const auto middle = paintCell("", DropHighlight::Middle);
  EXPECT_EQ(middle.getPixelAt(1, kHeight / 2), red);
  EXPECT_EQ(middle.getPixelAt(kWidth / 2, 1), red);
  EXPECT_EQ(middle.getPixelAt(kWidth / 2, kHeight - 2), red);
  EXPECT_NE(middle.getPixelAt(kWidth / 2, kHeight / 2), red);

  // Top and Bottom each draw a green line on their own edge only.
  const auto top = paintCell("", DropHighlight::Top);
  EXPECT_EQ(top.getPixelAt(kWidth / 2, 1), green);
  EXPECT_NE(top.getPixelAt(kWidth / 2, kHeight - 2), green);

  const auto bottom = paintCell("", DropHighlight::Bottom);
  EXPECT_EQ(bottom.getPixelAt(kWidth / 2, kHeight - 2), green);
  EXPECT_NE(bottom.getPixelAt(kWidth / 2, 1), green);
}

// A model with no bank still paints the black grid and the badges.
TEST_F(CellPainting, GridIsBlackWithLightGreyNumbersBesideTheCells) {
  SlotGridModel model(banks, statusLine);
  SlotGrid grid(model);
  grid.setSize(kBrowserWidth, kGridHeight);
  const auto image = grid.createComponentSnapshot(grid.getLocalBounds(), true, 1.0f);
  EXPECT_EQ(image.getPixelAt(kBrowserWidth - 1, kGridHeight - 1), juce::Colours::black);
  // The badge of slot 0 shows its number in light grey.
  const auto badge = grid.layout().badgeBounds(0);
  bool grey = false;
  for (int y = badge.getY(); y < badge.getBottom(); ++y)
    for (int x = badge.getX(); x < badge.getRight(); ++x)
      grey = grey || image.getPixelAt(x, y).getBrightness() > 0.7f;
  EXPECT_TRUE(grey);
  // Badge numbers count from 1: slot 0 shows 1 and slot 127 shows 128.
  EXPECT_EQ(SlotGrid::badgeText(0), "1");
  EXPECT_EQ(SlotGrid::badgeText(127), "128");
}

TEST_F(CellPainting, ACellShowsWhatChangedAtEveryScale) {
  const auto file = singleBank(scratch_.scratch.file("change.corva"), {0, 1});
  SlotGridModel model(banks, statusLine);
  model.addListener(&banks);
  SlotGrid grid(model);
  grid.setSize(kBrowserWidth, kGridHeight);
  model.setEntry(banks.openSingleBankFile(file.getFullPathName().toStdString()));
  model.setEditable(true);
  model.reload();
  // Snapshot of cell 0 at the given scale, its bounds scaled and rounded, so at 1.5 it is round(58
  // * 1.5) = 87 pixels wide.
  const auto cellArea = [&](float scale) {
    const auto shot = grid.createComponentSnapshot(grid.getLocalBounds(), true, scale);
    const auto area = (grid.layout().cellBounds(0).toFloat() * scale).toNearestInt();
    return shot.getClippedImage(area).createCopy();
  };
  const auto same = [](const juce::Image& a, const juce::Image& b) {
    for (int y = 0; y < a.getHeight(); ++y)
      for (int x = 0; x < a.getWidth(); ++x)
        if (a.getPixelAt(x, y) != b.getPixelAt(x, y)) return false;
    return true;
  };
  const auto before = cellArea(1.0f);
  const auto beforeLarge = cellArea(1.5f);
  // Painting the same state twice gives the same pixels, so a later difference comes from the
  // change.
  EXPECT_TRUE(same(before, cellArea(1.0f)));
  EXPECT_EQ(beforeLarge.getWidth(), juce::roundToInt(grid.layout().cellWidth() * 1.5f));
  // A rename through banks alters the painted cell at both scales, and selecting the slot alters
  // it again.
  banks.renamePatch(model.getEntry(), 0, "Other name");
  EXPECT_FALSE(same(before, cellArea(1.0f)));
  EXPECT_FALSE(same(beforeLarge, cellArea(1.5f)));
  const auto renamed = cellArea(1.0f);
  grid.clickSlot(0, {});
  EXPECT_FALSE(same(renamed, cellArea(1.0f)));
  banks.release(model.getEntry());
}

TEST_F(CellPainting, DropZonesAreTheTopAndBottomQuarters) {
  SlotGridModel model(banks, statusLine);
  SlotGrid grid(model);
  grid.setSize(kBrowserWidth, kGridHeight);
  // Cell 10 is checked against its own height h: the first quarter is the top zone, the middle is
  // the middle zone and the last quarter is the bottom zone.
  auto& cell = grid.cell(10);
  const int h = cell.getHeight();
  EXPECT_EQ(cell.zoneAt(0), kDropTop);
  EXPECT_EQ(cell.zoneAt(h / 4 - 1), kDropTop);
  EXPECT_EQ(cell.zoneAt(h / 2), kDropMiddle);
  EXPECT_EQ(cell.zoneAt(h - h / 4 + 1), kDropBottom);
  EXPECT_EQ(cell.zoneAt(h - 1), kDropBottom);
}

TEST_F(CellPainting, ADragShowsEveryCellItLandsOnAndTheFilledOnesItReplaces) {
  // Filled slots 0 to 2 and 10 to 11 leave slot 9 empty with two filled slots after it.
  const auto file = singleBank(scratch_.scratch.file("landing.corva"), {0, 1, 2, 10, 11});
  SlotGridModel model(banks, statusLine);
  model.setEntry(banks.openSingleBankFile(file.getFullPathName().toStdString()));
  model.reload();
  SlotGrid grid(model);
  grid.setSize(kBrowserWidth, kGridHeight);
  const auto shown = [&grid](int first, int last) {
    std::vector<DropHighlight> cells;
    for (int s = first; s <= last; ++s) cells.push_back(grid.dropPreview(s));
    return cells;
  };
  using H = DropHighlight;
  // Three slots from the other browser copied over slots 9 to 11: two of them are filled.
  grid.previewDrop(9, kDropMiddle, kFromOtherGrid, 3);
  // Slot 9 is marked as landed on because it is empty, 10 and 11 as replaced, and the neighbours 8
  // and 12 stay unmarked.
  EXPECT_EQ(shown(8, 12), (std::vector<H>{H::None, H::Middle, H::Replace, H::Replace, H::None}));
  // Moving over the grid takes the old marks away; near the end only what fits is shown.
  grid.previewDrop(126, kDropMiddle, kFromOtherGrid, 3);
  EXPECT_EQ(shown(9, 11), (std::vector<H>{H::None, H::None, H::None}));
  // At 126 only slots 126 and 127 exist for the three patches.
  EXPECT_EQ(shown(125, 127), (std::vector<H>{H::None, H::Middle, H::Middle}));
  // Within the grid: a swap frames the block, an insert lines one edge.
  grid.previewDrop(0, kDropMiddle, kFromSameGrid, 2);
  EXPECT_EQ(shown(0, 2), (std::vector<H>{H::Middle, H::Middle, H::None}));
  // An insert below slot 2 marks that one cell's bottom edge, not the whole block of two.
  grid.previewDrop(2, kDropBottom, kFromSameGrid, 2);
  EXPECT_EQ(shown(0, 3), (std::vector<H>{H::None, H::None, H::Bottom, H::None}));
  grid.clearDropPreview();
  EXPECT_EQ(shown(0, 3), (std::vector<H>(4, H::None)));

  // A replaced cell is filled red inside its red frame.
  const auto replaced = paintCell("Lead", DropHighlight::Replace);
  const auto landed = paintCell("Lead", DropHighlight::Middle);
  // Both paintings frame in red; inside, at row 8, the replaced cell is more than 60 red levels
  // above the landed one.
  EXPECT_EQ(replaced.getPixelAt(1, kHeight / 2), juce::Colour(kDropFrame));
  EXPECT_GT(replaced.getPixelAt(kWidth / 2, 8).getRed(), landed.getPixelAt(kWidth / 2, 8).getRed() + 60);
  banks.release(model.getEntry());
}

}  // namespace
}  // namespace corvantide

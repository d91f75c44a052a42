// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/browser/SlotCell.h"

#include "manager/gui/browser/BrowserLooks.h"
#include "manager/gui/browser/SlotGrid.h"

namespace corvantide {

SlotCell::SlotCell(SlotGrid& grid, int slot) : grid_(grid), slot_(slot) {
  // Hovering changes nothing in the cell, so mouse moves do not repaint it; it is opaque because
  // paint always covers the whole cell.
  setRepaintsOnMouseActivity(false);
  setOpaque(true);
}

DropZone SlotCell::zoneAt(int y) const {
  const int h = getHeight();
  // Compared as y * 4 against h to keep integer rounding out: with h = 40, y 0 to 9 is the top, 30
  // to 39 the bottom, and 10 to 29 the middle.
  if (y * 4 < h) return kDropTop;
  if (y * 4 >= 3 * h) return kDropBottom;
  return kDropMiddle;
}

void SlotCell::paint(juce::Graphics& g) {
  const DropHighlight highlight = grid_.dropPreview(slot_);
  auto& model = grid_.model();
  const bool selected = grid_.isSelected(slot_);
  // A nameless, unselected, unhighlighted cell holds no image of its own and draws straight onto
  // g.
  if (!model.hasName(slot_) && !selected && highlight == DropHighlight::None) {
    // An empty cell is its field alone, which the model keeps one picture of.
    picture_.release();
    g.fillAll(juce::Colour(browserlooks::kGridBackground));
    model.paintCell(g, slot_, getWidth(), getHeight(), false, highlight);
    return;
  }
  // The key carries every input of paintCell besides the size, so a change of name, selection,
  // highlight or naming makes draw render anew.
  const auto key = model.name(slot_) + "|" + juce::String(static_cast<int>(selected)) + "|" +
                   juce::String(static_cast<int>(highlight)) + "|" +
                   juce::String(static_cast<int>(model.hasName(slot_)));
  picture_.draw(g, getLocalBounds(), key, juce::Colour(browserlooks::kGridBackground),
                [&](juce::Graphics& picture) {
                  model.paintCell(picture, slot_, getWidth(), getHeight(), selected, highlight);
                });
}

void SlotCell::mouseDown(const juce::MouseEvent& e) {
  grid_.cellMouseDown(slot_, e);
}
void SlotCell::mouseDrag(const juce::MouseEvent& e) {
  grid_.cellMouseDrag(slot_, e);
}
void SlotCell::mouseUp(const juce::MouseEvent& e) {
  grid_.cellMouseUp(slot_, e);
}
void SlotCell::mouseDoubleClick(const juce::MouseEvent&) {
  grid_.cellDoubleClicked(slot_);
}
juce::String SlotCell::getTooltip() {
  return grid_.tooltipFor(slot_);
}

bool SlotCell::fromOwnGrid(const SourceDetails& details) const {
  return details.sourceComponent.get() == &grid_;
}

// Every drag is accepted; track and itemDropped sort it by its source.
bool SlotCell::isInterestedInDragSource(const SourceDetails&) {
  return true;
}

void SlotCell::track(const SourceDetails& details) {
  const bool own = fromOwnGrid(details);
  const auto zone = own ? zoneAt(details.localPosition.y) : kDropMiddle;
  auto* source = dynamic_cast<SlotGrid*>(details.sourceComponent.get());
  // A SlotGrid source passes the size of its selection, so the preview covers as many slots as
  // would land; any other source counts as one.
  const int kind = own ? kFromSameGrid : source != nullptr ? kFromOtherGrid : kFromElsewhere;
  grid_.previewDrop(slot_, zone, kind, source != nullptr ? source->selection().count() : 1);
}

void SlotCell::itemDragEnter(const SourceDetails& details) {
  track(details);
}
void SlotCell::itemDragMove(const SourceDetails& details) {
  track(details);
}

void SlotCell::itemDragExit(const SourceDetails&) {
  grid_.clearDropPreview();
}

void SlotCell::itemDropped(const SourceDetails& details) {
  const bool own = fromOwnGrid(details);
  const int zone = own ? zoneAt(details.localPosition.y) : kDropMiddle;
  // The preview goes first, so no highlight stays after the drop.
  grid_.clearDropPreview();
  auto* source = dynamic_cast<SlotGrid*>(details.sourceComponent.get());
  if (own) {
    grid_.cellDropped(slot_, zone, kFromSameGrid, grid_.selection(), grid_.model().getEntry());
  } else if (source != nullptr && source->getName() == grid_.getName()) {
    grid_.cellDropped(slot_, zone, kFromOtherGrid, source->selection(), source->model().getEntry());
  } else {
    grid_.cellDropped(slot_, zone, kFromElsewhere, {}, -1);
  }
}

}  // namespace corvantide

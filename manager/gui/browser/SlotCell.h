// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One cell of a grid: paints its slot through the model, passes the mouse to
// its grid and takes drops. While a drag from its own grid is over it, the
// top quarter means insert before (zone 1), the bottom quarter insert after
// (zone 2), and the middle swap (zone 0); a drag from elsewhere is zone 0.
#include <juce_gui_basics/juce_gui_basics.h>

#include "manager/gui/browser/ScaledPicture.h"
#include "manager/gui/browser/SlotGridModel.h"

namespace corvantide {

class SlotGrid;

// The insert zones of a drop; 0 is the middle.
enum DropZone { kDropMiddle = 0, kDropTop = 1, kDropBottom = 2 };

class SlotCell : public juce::Component, public juce::DragAndDropTarget, public juce::TooltipClient {
 public:
  SlotCell(SlotGrid& grid, int slot);

  int slot() const { return slot_; }
  // The zone of a point in this cell for a drag from its own grid.
  DropZone zoneAt(int y) const;

  void paint(juce::Graphics& g) override;
  void mouseDown(const juce::MouseEvent& e) override;
  void mouseDrag(const juce::MouseEvent& e) override;
  void mouseUp(const juce::MouseEvent& e) override;
  void mouseDoubleClick(const juce::MouseEvent& e) override;
  // The grid's tooltip for this slot (SlotGrid::tooltipFor).
  juce::String getTooltip() override;

  bool isInterestedInDragSource(const SourceDetails& details) override;
  void itemDragEnter(const SourceDetails& details) override;
  void itemDragMove(const SourceDetails& details) override;
  void itemDragExit(const SourceDetails& details) override;
  void itemDropped(const SourceDetails& details) override;

 private:
  bool fromOwnGrid(const SourceDetails& details) const;
  void track(const SourceDetails& details);

  SlotGrid& grid_;
  int slot_;
  // What the cell showed last: drawn again only when it changes.
  ScaledPicture picture_;
};

}  // namespace corvantide

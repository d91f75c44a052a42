// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The grid of one browser: 128 cells in 8 columns of 16 (GridLayout), the
// number badges, the selection and the drags that start from it. Its
// component name is "table", by which a cell tells a drop from the other grid.
//
// Selection with the mouse: Ctrl (Command) toggles a slot, Shift selects
// from the anchor to the slot, the right button on a selected slot keeps the
// selection, anything else selects the slot alone and makes it the anchor
// (on a slot that is already selected, once the button is released without
// a drag, so that a drag takes the whole selection). Dragging a selected
// slot drags the selection.
//
// Selection with the keys (PatchBrowser passes them on): the arrows move
// from the slot last clicked or reached in the grid's layout, Up and Down one
// slot (on into the next column), Left and Right one column; Home and End go
// to the first and the last slot. With Shift they select from the anchor to
// the slot reached, as Shift and a click do.
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "manager/data/SlotSelection.h"
#include "manager/gui/browser/GridLayout.h"
#include "manager/gui/browser/ScaledPicture.h"
#include "manager/gui/browser/SlotCell.h"
#include "manager/gui/browser/SlotGridModel.h"

namespace corvantide {

class SlotGrid : public juce::Component, public juce::DragAndDropContainer {
 public:
  explicit SlotGrid(SlotGridModel& model);
  ~SlotGrid() override;

  SlotGridModel& model() { return model_; }
  GridLayout layout() const { return {getWidth(), getHeight()}; }
  // What the number badge of a slot shows: slot + 1.
  static juce::String badgeText(int slot) { return juce::String(slot + 1); }
  SlotCell& cell(int slot) { return *cells_[static_cast<size_t>(slot)]; }

  SlotSelection selection() const;
  bool isSelected(int slot) const;
  int anchor() const { return anchor_; }
  // The keys keep their place (cursor) when the selection is cleared.
  void clearSelection();
  void selectAll();
  // As a click on the slot with these modifiers and button would.
  void clickSlot(int slot, juce::ModifierKeys modifiers);
  // Moves the selection for an arrow, Home or End (with or without Shift);
  // false for any other key.
  bool moveWithKey(const juce::KeyPress& key);
  // The slot the keys move from: the one last clicked or reached (-1: none).
  int cursor() const { return cursor_; }

  void paint(juce::Graphics& g) override;
  // A bank that cannot be read says so across the grid; a thin accent frame
  // while the grid has the keyboard focus.
  void paintOverChildren(juce::Graphics& g) override;
  void focusGained(FocusChangeType) override { repaint(); }
  void focusLost(FocusChangeType) override { repaint(); }
  void resized() override;

  // From the cells.
  void cellMouseDown(int slot, const juce::MouseEvent& e);
  void cellMouseDrag(int slot, const juce::MouseEvent& e);
  void cellMouseUp(int slot, const juce::MouseEvent& e);
  void cellDoubleClicked(int slot);
  // A selected slot's tooltip, from the source the browser gives; none for
  // a slot that is not selected.
  void setTooltipSource(std::function<juce::String(int slot)> source) { tooltipSource_ = std::move(source); }
  juce::String tooltipFor(int slot) const;
  void cellDropped(int slot, int zone, int sourceKind, const SlotSelection& selection, int sourceEntry);
  // While a drag is over a cell: every cell the drop would land on shows it.
  void previewDrop(int slot, int zone, int sourceKind, int count);
  void clearDropPreview();
  DropHighlight dropPreview(int slot) const { return preview_[static_cast<size_t>(slot)]; }

 private:
  void changed();
  void selectRange(int from, int to);
  juce::ScaledImage dragImage() const;

  SlotGridModel& model_;
  std::vector<std::unique_ptr<SlotCell>> cells_;
  std::array<bool, kSlotCount> selected_{};
  std::array<DropHighlight, kSlotCount> preview_{};
  std::function<juce::String(int slot)> tooltipSource_;
  int anchor_ = -1;
  int cursor_ = -1;
  bool multiSelection_ = true;
  int pendingSingleSelection_ = -1;
  // The black ground with the 128 number badges, which never change.
  ScaledPicture badges_;
};

}  // namespace corvantide

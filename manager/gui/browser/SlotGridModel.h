// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table model of one grid: the names of the data it shows (single names,
// or multi names with their upper and lower part names), whether that data
// may be changed, and what a drop, a rename, a copy, a paste or a delete
// asks of the editing callbacks (BankDatManager). It changes no data itself.
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <map>

#include "manager/data/BankDatManager.h"
#include "manager/data/NewestFirstList.h"
#include "manager/data/SlotEditOperations.h"
#include "manager/data/StatusLine.h"
#include "manager/gui/browser/ScaledPicture.h"

namespace corvantide {

class SlotGrid;

// Where a drag over a grid would land: a red frame around each cell it
// lands on (swap or copy), a green line along the target's top or bottom
// edge (insert before or after); a cell whose content it replaces is also
// filled with red.
enum class DropHighlight { None, Middle, Top, Bottom, Replace };

// Where a drag came from, as the model is told on a drop.
inline constexpr int kFromSameGrid = 0;
inline constexpr int kFromOtherGrid = 1;
inline constexpr int kFromElsewhere = 2;

class SlotGridModel : private BankDatManager::Listener {
 public:
  // Asks for new names (the rename dialog); answers the names, or none.
  using NamesAnswer = std::function<void(const juce::StringArray& names)>;
  using NamesAsker = std::function<void(const juce::StringArray& current, NamesAnswer answer)>;

  SlotGridModel(BankDatManager& banks, StatusLine showStatusMessage);
  ~SlotGridModel() override;
  SlotGridModel(const SlotGridModel&) = delete;
  SlotGridModel& operator=(const SlotGridModel&) = delete;

  void setGrid(SlotGrid* grid) { grid_ = grid; }
  void setNamesAsker(NamesAsker asker) { askForNames_ = std::move(asker); }
  void setSelectionCallback(std::function<void()> callback) { selectionCallback_ = std::move(callback); }
  void addListener(SlotEditOperations* listener) { listeners_.add(listener); }
  void removeListener(SlotEditOperations* listener) { listeners_.remove(listener); }

  // What it shows and whether it may change it.
  void setEntry(int entry) { entry_ = entry; }
  int getEntry() const { return entry_; }
  void setEditable(bool editable) { editable_ = editable; }
  bool isEditable() const { return editable_ && unreadable_.isEmpty(); }
  void setPartOfMulti(bool part) { partOfMulti_ = part; }
  bool isPartOfMulti() const { return partOfMulti_; }
  bool isMulti() const { return multi_; }
  // The bank it should show could not be read: the message naming the file
  // and why, which the grid shows over its cells until another bank is
  // shown; every change asked of it is refused with that message.
  void setUnreadable(const juce::String& message);
  const juce::String& unreadable() const { return unreadable_; }
  int multiBankIndex() const { return multiBankIndex_; }
  // Forgets the entry, every name and an unreadable bank.
  void clear();

  // The operations, in interface order.
  // Reads the names again when `entry` is the one it shows.
  void reload(int entry, BankDatBase& data);
  void paintCell(juce::Graphics& g, int slot, int width, int height, bool selected,
                 DropHighlight highlight) const;
  void selectionChanged();
  bool hasName(int slot) const;
  void rename(int slot);
  void drop(int targetSlot, int zone, int sourceKind, const SlotSelection& selection, int sourceEntry);
  void copy(const SlotSelection& selection);
  void paste(int position, int count);
  void deleteSlots(const SlotSelection& selection);

  // Reads the names of the entry it shows again (when it shows one).
  void reload();
  juce::String name(int slot) const;
  juce::String upperName(int slot) const;
  juce::String lowerName(int slot) const;

 private:
  void entryChanged(int entry, BankDatBase& data) override { reload(entry, data); }
  bool refuseReadOnly() const;
  void renameWith(int slot, const juce::StringArray& names);
  template <typename Call>
  void tellListeners(const Call& call);

  BankDatManager& banks_;
  StatusLine showStatusMessage_;
  SlotGrid* grid_ = nullptr;
  NamesAsker askForNames_;
  std::function<void()> selectionCallback_;
  NewestFirstList<SlotEditOperations> listeners_;
  int entry_ = -1;
  bool editable_ = false;
  bool partOfMulti_ = false;
  bool multi_ = false;
  int multiBankIndex_ = -1;
  juce::String unreadable_;
  std::map<int, juce::String> names_;
  std::map<int, juce::String> upperNames_;
  std::map<int, juce::String> lowerNames_;
  // What painting a cell keeps: the laid-out lines of each name (until the
  // names are read again or the cell's size changes) and the three name
  // fields (empty, named, selected) at the screen's scale.
  struct CellText {
    juce::Point<int> size{-1, -1};
    juce::GlyphArrangement glyphs;
  };
  mutable std::array<CellText, kSlotCount> texts_;
  mutable std::array<ScaledPicture, 3> fields_;
  JUCE_DECLARE_WEAK_REFERENCEABLE(SlotGridModel)
};

}  // namespace corvantide

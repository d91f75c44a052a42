// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One patch browser: the location selector on top and the grid of 128 slots
// below, showing a bank file on the computer or a bank of the unit, single
// or multi. It changes no data itself: drops, renames and the commands go to
// BankDatManager's editing callbacks.
//
// It starts on the computer side, showing the remembered bank file of its
// side and mode, or a new "demo.corva" ("demo.corvamulti") in the bank root
// when the root holds no bank of the mode. Switched to the unit (while one
// is connected) it asks for the unit's bank list and offers its banks once
// the list arrives. Bank files dropped on it from the desktop are imported
// into Packs as the Import command would.
//
// Keys while it has the focus: Ctrl (Command) + A selects all, + C, + V, + X
// copy, paste and cut, Backspace and Delete delete, Return renames (the
// Rename command); the arrows, Home and End move the selection in the grid
// and extend it with Shift (SlotGrid). It consumes every other key press
// too, except Tab (focus) and Ctrl/Command with other keys, which reach the
// main window's commands.
#include <juce_gui_basics/juce_gui_basics.h>

#include "manager/connection/CorvaInfoWrapper.h"
#include "manager/gui/browser/LocationSelector.h"
#include "manager/gui/browser/PatchBrowserServices.h"
#include "manager/gui/browser/SlotGrid.h"
#include "manager/gui/browser/SlotGridModel.h"

namespace corvantide {

class PatchBrowserCommands;

inline constexpr int kComputerSource = 0;
inline constexpr int kUnitSource = 1;

class PatchBrowser : public juce::Component,
                     public juce::FileDragAndDropTarget,
                     private LocationSelector::Listener,
                     private CorvaInfoWrapper {
 public:
  // `side` is the side flag (0 or 1) under which its bank files are remembered.
  PatchBrowser(int side, PatchBrowserServices services);
  ~PatchBrowser() override;

  int side() const { return side_; }

  // The source: computer (0) or unit (1), as the switch sets it; the same
  // source again re-reads it.
  void setSource(int source);
  int source() const { return showsUnit_ ? kUnitSource : kComputerSource; }
  bool showsUnit() const { return showsUnit_; }
  void setMultiMode(bool multi);
  bool isMultiMode() const { return multi_; }
  // Lets go of the data shown and empties the grid (Refresh).
  void clear();

  // What it shows.
  int entry() const { return model_.getEntry(); }
  bool isEditable() const { return model_.isEditable(); }
  bool isPartOfMulti() const { return model_.isPartOfMulti(); }
  SlotSelection selection() const { return grid_.selection(); }
  void clearSelection() { grid_.clearSelection(); }

  LocationSelector& selector() { return selector_; }
  SlotGrid& grid() { return grid_; }
  SlotGridModel& model() { return model_; }
  // The command handlers its keys use (set by PatchBrowserCommands).
  void setCommands(PatchBrowserCommands* commands) { commands_ = commands; }

  // Shows a bank file of the bank root (on the computer side) with the slot
  // selected; false when the file is not in the root's list.
  bool showBankFile(const juce::File& file, int slot);
  // Lists the bank root again, keeping what is shown; nothing while it shows
  // the unit.
  void listBankRoot();
  // The bank list of the unit (its names), as the unit information brings it.
  void bankListReceived(const juce::StringArray& names) override;

  void resized() override;
  void paint(juce::Graphics& g) override;
  bool keyPressed(const juce::KeyPress& key) override;

  bool isInterestedInFileDrag(const juce::StringArray& files) override;
  void filesDropped(const juce::StringArray& files, int x, int y) override;

 private:
  void locationChanged(const LocationItem& item) override;
  void sourceSwitched(int state) override;
  void hardwareInfoReceived(int) override {}

  void showComputer();
  // The kept versions of the bank file shown, newest first; choosing one
  // restores it (itself a change that the history keeps).
  void showHistory();
  void showUnit();
  void chooseInitialBank();
  void releaseEntry();
  void showStatus(const juce::String& text) const;
  juce::String bankMask() const;
  DataKind fileKind() const { return multi_ ? DataKind::MultiFile : DataKind::SingleFile; }

  int side_;
  PatchBrowserServices services_;
  SlotGridModel model_;
  LocationSelector selector_;
  SlotGrid grid_;
  PatchBrowserCommands* commands_ = nullptr;
  bool showsUnit_ = false;
  bool multi_ = false;
  int lastUnitBank_ = -1;
};

}  // namespace corvantide

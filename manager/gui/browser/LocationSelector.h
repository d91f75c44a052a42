// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The location selector on top of a browser: the source switch (computer or
// unit), the combo box whose popup is the menu of locations, and the REVEAL
// button. File locations show their path without the bank root; unit banks
// their label. Items are numbered from 1 in the order of adding. Long names
// are shortened in the middle, in the menu (the whole name in the item's
// tooltip) and in the box; bytes of a name that are no UTF-8 show as
// replacement characters, while the item keeps the file's own path.
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

#include "manager/data/NewestFirstList.h"
#include "manager/gui/browser/BankTree.h"
#include "manager/gui/browser/LocationItem.h"
#include "manager/gui/browser/TargetSelectSwitch.h"
#include "manager/gui/looks/ToolBarButton.h"
#include "manager/gui/looks/VectorImage.h"

namespace corvantide {

class LocationSelector : public juce::Component {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void locationChanged(const LocationItem& item) = 0;
    virtual void sourceSwitched(int state) = 0;
  };

  LocationSelector();
  ~LocationSelector() override;

  void addListener(Listener* listener) { listeners_.add(listener); }
  void removeListener(Listener* listener) { listeners_.remove(listener); }

  // Items.
  void clearItems();
  int addFileItem(juce::PopupMenu& menu, const juce::File& file, DataKind kind);
  int addUnitItem(const juce::String& label, int bankCode, DataKind kind);
  // The menu tree of the bank root; `extra`, when not in the tree, is added
  // after it (a remembered bank elsewhere).
  void setBankTree(const BankTreeFolder& tree, DataKind kind, const juce::File& extra = {});
  LocationItem findItem(int number) const;
  int findFileItem(const juce::File& file) const;
  int findUnitItem(int bankCode) const;
  int numItems() const { return static_cast<int>(items_.size()); }
  // Selects an item as the user would (listeners told) or quietly.
  void selectItem(int number, juce::NotificationType notification);
  int selectedItem() const { return combo_.getSelectedId(); }
  // Called when "History..." (the last entry of a file tree's menu) is chosen;
  // what is shown stays selected.
  std::function<void()> onHistory;
  static constexpr int kHistoryItemId = 0x7fff0000;
  // Called before the popup opens, to list the bank root again.
  void setBeforePopup(std::function<void()> beforePopup) { combo_.beforePopup = std::move(beforePopup); }

  // What the combo box area shows.
  void setBankRoot(const juce::File& root) { bankRoot_ = root; }
  void setCurrentPath(const juce::String& path);
  juce::String currentPath() const { return currentPath_; }
  juce::String displayText() const;

  TargetSelectSwitch& sourceSwitch() { return switch_; }
  juce::ComboBox& comboBox() { return combo_; }
  juce::Button& revealButton() { return reveal_; }
  void setRevealEnabled(bool enabled) { reveal_.setEnabled(enabled); }
  // Opens the file manager with the current file selected; false when there
  // is none to show.
  bool reveal() const;

  void paint(juce::Graphics& g) override;
  void paintOverChildren(juce::Graphics& g) override;
  void resized() override;

 private:
  class LocationBox : public juce::ComboBox {
   public:
    void showPopup() override;
    std::function<void()> beforePopup;
  };
  void addFolder(juce::PopupMenu& menu, const BankTreeFolder& folder, DataKind kind);
  // A name as the menu shows it: shortened in the middle when it is long.
  juce::String menuText(const juce::String& name) const;
  int menuItemHeight() const;
  void tellLocation();

  TargetSelectSwitch switch_;
  LocationBox combo_;
  std::unique_ptr<VectorImage> revealPicture_;
  ToolBarButton reveal_;
  std::vector<LocationItem> items_;
  juce::File bankRoot_;
  juce::String currentPath_;
  NewestFirstList<Listener> listeners_;
};

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/browser/PatchBrowser.h"

#include "manager/data/BankArchive.h"
#include "manager/data/BankFileChange.h"
#include "manager/data/ChangeDescriptions.h"
#include "manager/data/NameRules.h"
#include "manager/gui/browser/BrowserLooks.h"
#include "manager/gui/browser/BrowserTexts.h"
#include "manager/gui/browser/PatchBrowserCommands.h"
#include "manager/gui/browser/PatchBrowser_callback.h"
#include "manager/gui/browser/RenameDialog.h"
#include "manager/gui/files/BankImport.h"

namespace corvantide {
namespace {

// Base name of the bank file that chooseInitialBank creates when the bank root holds no bank of
// the current mode; the single or multi extension is appended there.
constexpr const char* kDemoName = "demo";

}  // namespace

// Any nonzero side becomes 1, so the settings only ever see side 0 or 1. services_ is declared
// before model_, and model_ before grid_, so each member here is built from an already initialised
// one.
PatchBrowser::PatchBrowser(int side, PatchBrowserServices services)
    : side_(side != 0 ? 1 : 0),
      services_(std::move(services)),
      model_(services_.banks, services_.showStatusMessage),
      grid_(model_) {
  // The model reports to the bank manager as its listener until the destructor removes it.
  model_.addListener(&services_.banks);
  // The model asks for names through the rename dialog, placed over this browser's top-level
  // window and limited to kMaxNameCharacters; the dialog's answer is handed back to the model.
  model_.setNamesAsker([this](const juce::StringArray& current, SlotGridModel::NamesAnswer answer) {
    RenameDialog::askForNames(current, browsertexts::kRenameTitle, kMaxNameCharacters, this,
                              services_.showStatusMessage, std::move(answer));
  });
  // Tooltips are empty while the unit is shown or no slotTooltip service is set; otherwise the
  // selector's current path, a bank file, is passed with the slot.
  grid_.setTooltipSource([this](int slot) {
    return showsUnit_ || !services_.slotTooltip ? juce::String()
                                                : services_.slotTooltip(selector_.currentPath(), slot);
  });
  model_.setSelectionCallback([this] {
    if (services_.selectionChanged) services_.selectionChanged();
  });
  selector_.addListener(this);
  selector_.setBankRoot(services_.settings.folders().bankRoot);
  selector_.onHistory = [this] { showHistory(); };
  // Before each popup, the bank root is listed again so files added on disk since the last listing
  // appear; this does nothing while the unit is shown.
  selector_.setBeforePopup([this] { listBankRoot(); });
  addAndMakeVisible(selector_);
  addAndMakeVisible(grid_);
  setSize(browserlooks::kBrowserWidth, browserlooks::kBrowserHeight);
  // This runs last because it needs the selector set up; its synchronous item selection calls
  // locationChanged, which opens the first bank.
  showComputer();
}

// The destructor undoes the constructor's registrations and gives back any entry still held from
// the bank manager.
PatchBrowser::~PatchBrowser() {
  selector_.removeListener(this);
  releaseEntry();
  model_.removeListener(&services_.banks);
}

// ---- Sources and modes -----------------------------------------------------

void PatchBrowser::setSource(int source) {
  // Any value other than kUnitSource counts as the computer; choosing the current source again
  // shows it afresh.
  if (source == kUnitSource)
    showUnit();
  else
    showComputer();
}

// The last unit bank is forgotten, so the next bank list selects its first item. The current
// source is then shown again with the new mode's mask and remembered file.
void PatchBrowser::setMultiMode(bool multi) {
  multi_ = multi;
  lastUnitBank_ = -1;
  setSource(source());
}

void PatchBrowser::clear() {
  releaseEntry();
  grid_.clearSelection();
}

void PatchBrowser::sourceSwitched(int state) {
  setSource(state);
}

// The switch is set without notification so sourceSwitched is not called again. listBankRoot must
// run before chooseInitialBank, which looks items up in the freshly built list.
void PatchBrowser::showComputer() {
  showsUnit_ = false;
  releaseEntry();
  selector_.clearItems();
  selector_.sourceSwitch().setState(kComputerSource, juce::dontSendNotification);
  selector_.setRevealEnabled(true);
  listBankRoot();
  chooseInitialBank();
  // The callback is optional; without it the tool bar and panels are not updated.
  if (auto* callback = services_.callback) {
    callback->showCutAndDeleteButtons(true);
    callback->updateModeSelector();
    callback->repaintPanels();
  }
}

// Without a connection, a browser already on the unit falls back to the computer. Otherwise only
// the switch is turned back, because the user may already have moved it to the unit.
void PatchBrowser::showUnit() {
  if (!services_.isUnitConnected || !services_.isUnitConnected()) {
    showStatus(browsertexts::kConnectFirst);
    if (showsUnit_)
      showComputer();
    else
      selector_.sourceSwitch().setState(kComputerSource, juce::dontSendNotification);
    return;
  }
  // The flag is set first, so listBankRoot does nothing and bankListReceived accepts the list that
  // arrives later.
  showsUnit_ = true;
  releaseEntry();
  selector_.clearItems();
  selector_.sourceSwitch().setState(kUnitSource, juce::dontSendNotification);
  selector_.setRevealEnabled(false);
  // The selector stays empty until the requested list reaches bankListReceived.
  if (services_.requestBankList) services_.requestBankList();
  if (auto* callback = services_.callback) {
    callback->showCutAndDeleteButtons(false);
    callback->updateModeSelector();
    callback->repaintPanels();
  }
}

juce::String PatchBrowser::bankMask() const {
  return multi_ ? kMultiBankMask : kSingleBankMask;
}

void PatchBrowser::listBankRoot() {
  // A browser on the unit lists the unit's banks, and keeps naming the one it shows.
  if (showsUnit_) return;
  // The tree is built from the bank root with the mode's mask. The selector also gets the file
  // kind and this side's remembered bank file for the mode.
  const auto& root = services_.settings.folders().bankRoot;
  const juce::File current(selector_.currentPath());
  const auto tree = listBankTree(root, bankMask(), current);
  selector_.setBankTree(tree, fileKind(), juce::File(services_.settings.bankFile(side_, multi_)));
}

// The bank root is listed again so a file created since the last listing is found; item numbers
// below 1 mean not listed. Selecting synchronously loads the bank before clickSlot, so the click
// lands on the new bank's grid. With an invalid slot, the selection that locationChanged cleared
// stays cleared.
bool PatchBrowser::showBankFile(const juce::File& file, int slot) {
  if (showsUnit_) showComputer();
  listBankRoot();
  const int number = selector_.findFileItem(file);
  if (number <= 0) return false;
  selector_.selectItem(number, juce::sendNotificationSync);
  if (isValidSlot(slot)) grid_.clickSlot(slot, {});
  grid_.grabKeyboardFocus();
  return true;
}

// Versions are added in reverse, so if versionsOf returns 1, 2, 3, the menu shows 3, 2, 1. Each
// item's id is its version number. A dismissed menu answers 0, which is ignored.
void PatchBrowser::showHistory() {
  const int entry = model_.getEntry();
  const auto versions = services_.banks.versionsOf(entry);
  juce::PopupMenu menu;
  menu.addSectionHeader(browsertexts::kHistoryTitle);
  for (auto v = versions.rbegin(); v != versions.rend(); ++v)
    menu.addItem(v->number, juce::String(v->number) + "   " +
                                juce::Time(v->timeMs).formatted("%Y-%m-%d %H:%M:%S") +
                                "   before: " + juce::String(v->description));
  if (versions.empty()) menu.addItem(-1, browsertexts::kNoHistory, false);
  // The menu answers asynchronously. SafePointer drops the answer if the browser was deleted, and
  // comparing the captured entry drops it if another bank is shown by then.
  juce::Component::SafePointer<PatchBrowser> self(this);
  menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&selector_.comboBox()),
                     [self, entry](int number) {
                       if (self != nullptr && number > 0 && self->model_.getEntry() == entry)
                         self->services_.banks.restoreVersion(entry, number);
                     });
}

// The order of choice is: the remembered file if its path is non-empty, it exists and it is
// listed; else the first bank in the root; else a newly created demo bank.
void PatchBrowser::chooseInitialBank() {
  const auto& root = services_.settings.folders().bankRoot;
  const juce::File remembered(services_.settings.bankFile(side_, multi_));
  if (services_.settings.bankFile(side_, multi_).isNotEmpty() && remembered.existsAsFile()) {
    if (const int number = selector_.findFileItem(remembered); number > 0) {
      selector_.selectItem(number, juce::sendNotificationSync);
      return;
    }
  }
  // Only the root's top level is searched, without following symlinks, for files matching the
  // mode's mask.
  auto inRoot = root.findChildFiles(juce::File::findFiles, false, bankMask(), juce::File::FollowSymlinks::no);
  if (inRoot.isEmpty()) {
    const auto demo =
        root.getChildFile(kDemoName + juce::String(multi_ ? kMultiBankExtension : kSingleBankExtension));
    // The directory is created so the demo can be written into a missing root. If writing fails,
    // nothing is selected.
    root.createDirectory();
    if (!createEmptyBankFile(demo.getFullPathName().toStdString(), nullptr, newChange(changes::kNewBank)) ||
        !demo.existsAsFile())
      return;
    // The demo is remembered before listing, so setBankTree receives it as the remembered file.
    services_.settings.rememberBankFile(side_, multi_, demo.getFullPathName());
    listBankRoot();
    if (const int number = selector_.findFileItem(demo); number > 0)
      selector_.selectItem(number, juce::sendNotificationSync);
    return;
  }
  // Sorting makes the choice stable across runs; the first file after sorting is chosen.
  inRoot.sort();
  if (const int number = selector_.findFileItem(inRoot.getFirst()); number > 0)
    selector_.selectItem(number, juce::sendNotificationSync);
}

// ---- Showing a location ----------------------------------------------------

void PatchBrowser::releaseEntry() {
  // An entry of -1 means nothing is held, so only real entries are released. The model is cleared
  // in every case.
  if (model_.getEntry() >= 0) services_.banks.release(model_.getEntry());
  model_.clear();
}

// The previous entry is released before the next is opened, so this browser holds at most one
// entry. An unknown kind leaves the entry at -1.
void PatchBrowser::locationChanged(const LocationItem& item) {
  releaseEntry();
  grid_.clearSelection();
  auto& banks = services_.banks;
  const auto path = item.path.toStdString();
  int entry = -1;
  bool partOfMulti = false;
  juce::String unreadable;
  switch (item.kind) {
    case DataKind::SingleFile:
      services_.settings.rememberBankFile(side_, false, item.path);
      entry = banks.openSingleBankFile(path, &unreadable);
      break;
    case DataKind::SingleUnitBank:
      partOfMulti = isPartOfMultiLabel(item.label);
      lastUnitBank_ = item.bankCode;
      entry = banks.openSingleUnitBank(item.bankCode);
      break;
    case DataKind::MultiFile:
      services_.settings.rememberBankFile(side_, true, item.path);
      entry = banks.openMultiBankFile(path, &unreadable);
      break;
    case DataKind::MultiUnitBank:
      lastUnitBank_ = item.bankCode;
      entry = banks.openMultiUnitBank(item.bankCode);
      break;
  }
  model_.setEntry(entry);
  model_.setPartOfMulti(partOfMulti);
  // Data is read-only if it is factory data (asked after the open) or a single bank that is part
  // of a multi. unreadable is filled only by the file opens.
  model_.setEditable(!(banks.isFactoryData() || partOfMulti));
  model_.setUnreadable(unreadable);
  model_.reload();
  grid_.repaint();
}

// Every browser receives the list, so a browser showing the computer ignores it. The last unit
// bank is selected again; if it is not found, item 1 is selected.
void PatchBrowser::bankListReceived(const juce::StringArray& names) {
  if (!showsUnit_) return;
  selector_.setRevealEnabled(false);
  selector_.clearItems();
  for (const auto& item : unitItems(names.size(), multi_))
    selector_.addUnitItem(item.label, item.bankCode, item.kind);
  int number = selector_.findUnitItem(lastUnitBank_);
  if (number < 0 && selector_.numItems() > 0) number = 1;
  if (number > 0) selector_.selectItem(number, juce::sendNotificationSync);
}

// ---- Layout, keys and dropped files ------------------------------------------

void PatchBrowser::resized() {
  using namespace browserlooks;
  selector_.setBounds(0, 0, kSelectorWidth, kSelectorHeight);
  grid_.setBounds(0, kGridY, kBrowserWidth, kGridHeight);
}

// Painting is left to the selector and the grid, which cover the browser.
void PatchBrowser::paint(juce::Graphics&) {}

// Keys are matched by their text descriptions, with the Windows and Mac spellings both accepted.
// Command keys are consumed even when no command handler is set.
bool PatchBrowser::keyPressed(const juce::KeyPress& key) {
  const auto text = key.getTextDescription();
  const auto is = [&text](const char* windows, const char* mac) { return text == windows || text == mac; };
  if (is("ctrl + A", "command + A")) {
    // The model is told that the selection changed before the grid selects all 128 slots.
    model_.selectionChanged();
    grid_.selectAll();
  } else if (is("ctrl + C", "command + C")) {
    if (commands_ != nullptr) commands_->copy();
  } else if (is("ctrl + V", "command + V")) {
    if (commands_ != nullptr) commands_->paste();
  } else if (is("ctrl + X", "command + X")) {
    if (commands_ != nullptr) commands_->cut();
  } else if (is("backspace", "delete")) {
    if (commands_ != nullptr) commands_->deleteSelected();
  } else if (text == "return") {
    if (commands_ != nullptr) commands_->rename();
  } else if (grid_.moveWithKey(key)) {
    // The arrows, Home and End select in the grid.
  } else if (key.isKeyCode(juce::KeyPress::tabKey) || key.getModifiers().isCommandDown() ||
             key.getModifiers().isCtrlDown()) {
    // Focus moves on with Tab; the main window's commands keep their keys.
    return false;
  }
  // Any key not handled above is still consumed, so it does not reach the window.
  return true;
}

// The drag is accepted if even one file is an importable bank; filesDropped filters the files
// again.
bool PatchBrowser::isInterestedInFileDrag(const juce::StringArray& files) {
  for (const auto& f : files)
    if (isImportableBank(juce::File(f))) return true;
  return false;
}

void PatchBrowser::filesDropped(const juce::StringArray& files, int, int) {
  juce::Array<juce::File> banks;
  for (const auto& f : files)
    if (isImportableBank(juce::File(f))) banks.add(juce::File(f));
  if (banks.isEmpty()) return;
  importBanks(banks, services_.settings, services_.showStatusMessage, services_.showProblem);
  // The root is listed again so the imported banks appear in the selector.
  listBankRoot();
}

void PatchBrowser::showStatus(const juce::String& text) const {
  if (services_.showStatusMessage) services_.showStatusMessage(text);
}

}  // namespace corvantide

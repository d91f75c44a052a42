// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/browser/PatchBrowserCommands.h"

#include "manager/gui/browser/BrowserTexts.h"
#include "manager/gui/browser/PatchBrowser.h"

namespace corvantide {

// Registering with both browsers lets their keys reach these handlers; the destructor sets them
// back to null, and the browsers check for null before calling.
PatchBrowserCommands::PatchBrowserCommands(PatchBrowser& first, PatchBrowser& second,
                                           StatusLine showStatusMessage)
    : first_(first), second_(second), showStatusMessage_(std::move(showStatusMessage)) {
  first_.setCommands(this);
  second_.setCommands(this);
}

PatchBrowserCommands::~PatchBrowserCommands() {
  first_.setCommands(nullptr);
  second_.setCommands(nullptr);
}

void PatchBrowserCommands::show(const char* text) const {
  if (showStatusMessage_) showStatusMessage_(text);
}

// If both browsers have a selection, the user is told to select in one browser only. If neither
// has one, the caller's message is shown.
PatchBrowser* PatchBrowserCommands::onlySelected(const char* whenNeither) {
  const bool inFirst = !first_.selection().empty();
  const bool inSecond = !second_.selection().empty();
  if (inFirst && inSecond) {
    show(browsertexts::kSelectInOneBrowser);
    return nullptr;
  }
  if (!inFirst && !inSecond) {
    show(whenNeither);
    return nullptr;
  }
  return inFirst ? &first_ : &second_;
}

// Cut is refused on the unit and on read-only data. The slots are copied before they are deleted,
// so the clipboard holds what was removed.
void PatchBrowserCommands::cut() {
  auto* browser = onlySelected(browsertexts::kSelectPatches);
  if (browser == nullptr) return;
  if (browser->showsUnit()) {
    show(browsertexts::kCutFromUnit);
    return;
  }
  if (!browser->isEditable()) {
    show(browsertexts::kFactoryData);
    return;
  }
  const auto selection = browser->selection();
  browser->model().copy(selection);
  browser->model().deleteSlots(selection);
  browser->clearSelection();
}

void PatchBrowserCommands::copy() {
  if (auto* browser = onlySelected(browsertexts::kSelectPatches)) browser->model().copy(browser->selection());
}

// Pasting starts at the first selected slot and covers as many slots as are selected; both
// selections are then cleared.
void PatchBrowserCommands::paste() {
  auto* browser = onlySelected(browsertexts::kSelectSlotToPaste);
  if (browser == nullptr) return;
  const auto selection = browser->selection();
  browser->model().paste(selection.first(), selection.count());
  first_.clearSelection();
  second_.clearSelection();
}

// Each browser is handled on its own, so deleting in one can succeed while the other is refused.
// Every selection is cleared, even a refused one.
void PatchBrowserCommands::deleteSelected() {
  bool any = false;
  for (auto* browser : {&first_, &second_}) {
    const auto selection = browser->selection();
    if (selection.empty()) continue;
    any = true;
    if (browser->isEditable())
      browser->model().deleteSlots(selection);
    else
      show(browser->isPartOfMulti() ? browsertexts::kDeleteFromUnit : browsertexts::kFactoryData);
    browser->clearSelection();
  }
  if (!any) show(browsertexts::kSelectSlotsToDelete);
}

// Exactly one slot may be selected across both browsers; for example, one slot in each gives a
// total of 2 and is refused.
void PatchBrowserCommands::rename() {
  const int total = first_.selection().count() + second_.selection().count();
  if (total == 0) {
    show(browsertexts::kNoPatchSelected);
    return;
  }
  if (total > 1) {
    show(browsertexts::kMoreThanOneSelected);
    return;
  }
  auto& browser = first_.selection().empty() ? second_ : first_;
  browser.model().rename(browser.selection().first());
}

}  // namespace corvantide

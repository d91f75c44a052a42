// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/browser/SlotGridModel.h"

#include "manager/data/EditMessages.h"
#include "manager/data/MultiCorvaBank.h"
#include "manager/data/MultiCorvaDat.h"
#include "manager/gui/browser/BrowserLooks.h"
#include "manager/gui/browser/GridLayout.h"
#include "manager/gui/browser/SlotGrid.h"

namespace corvantide {
namespace {

juce::String text(const std::string& name) {
  // The names come as UTF-8 bytes and are decoded as such.
  return juce::String::fromUTF8(name.c_str());
}

}  // namespace

SlotGridModel::SlotGridModel(BankDatManager& banks, StatusLine showStatusMessage)
    : banks_(banks), showStatusMessage_(std::move(showStatusMessage)) {
  // Registered for the model's whole life; the destructor removes it again.
  banks_.addListener(this);
}

SlotGridModel::~SlotGridModel() {
  banks_.removeListener(this);
}

void SlotGridModel::clear() {
  entry_ = -1;
  unreadable_.clear();
  multi_ = false;
  multiBankIndex_ = -1;
  names_.clear();
  upperNames_.clear();
  lowerNames_.clear();
  // A size of -1 × -1 matches no cell, so each name's glyphs are laid out again at the next paint.
  for (auto& text : texts_) text.size = {-1, -1};
  if (grid_ != nullptr) grid_->repaint();
}

void SlotGridModel::setUnreadable(const juce::String& message) {
  // A non-empty message both draws the band across the grid and makes refuseReadOnly refuse every
  // edit.
  unreadable_ = message;
  if (grid_ != nullptr) grid_->repaint();
}

// ---- The operations --------------------------------------------------------

void SlotGridModel::reload(int entry, BankDatBase& data) {
  // A reload for an entry other than the one shown is ignored.
  if (entry != entry_) return;
  // The old names are moved aside so the cells that changed can be found.
  const auto before = std::move(names_);
  const bool wasMulti = multi_;
  names_.clear();
  upperNames_.clear();
  lowerNames_.clear();
  const auto kind = data.getDataInfo().kind;
  multi_ = isMultiKind(kind);
  multiBankIndex_ = kind == DataKind::MultiUnitBank ? data.getDataInfo().bankIndex : -1;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const auto name = text(data.getName(slot));
    // An empty name leaves the slot out of names_, which makes it an empty cell for hasName.
    if (name.isNotEmpty()) names_[slot] = name;
    if (!multi_) continue;
    // The cast follows the kind: MultiFile data is read as a MultiCorvaDat, and any other multi
    // kind as a MultiCorvaBank.
    const auto upper = kind == DataKind::MultiFile ? static_cast<MultiCorvaDat&>(data).getUpperName(slot)
                                                   : static_cast<MultiCorvaBank&>(data).getUpperName(slot);
    const auto lower = kind == DataKind::MultiFile ? static_cast<MultiCorvaDat&>(data).getLowerName(slot)
                                                   : static_cast<MultiCorvaBank&>(data).getLowerName(slot);
    if (!upper.empty()) upperNames_[slot] = text(upper);
    if (!lower.empty()) lowerNames_[slot] = text(lower);
  }
  // Only the cells whose names changed are laid out and painted again.
  const auto nameOf = [](const std::map<int, juce::String>& names, int slot) {
    const auto it = names.find(slot);
    return it == names.end() ? juce::String() : it->second;
  };
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const auto now = nameOf(names_, slot);
    // A switch between single and multi data lays out every cell again; otherwise only a slot
    // whose main name changed does, so renaming slot 5 alone touches cell 5.
    if (multi_ == wasMulti && now == nameOf(before, slot)) continue;
    texts_[static_cast<size_t>(slot)].size = {-1, -1};
    if (grid_ != nullptr) grid_->cell(slot).repaint();
  }
}

void SlotGridModel::reload() {
  // Nothing happens when the manager has no data for the current entry.
  if (auto* data = banks_.getData(entry_)) reload(entry_, *data);
}

void SlotGridModel::paintCell(juce::Graphics& g, int slot, int width, int height, bool selected,
                              DropHighlight highlight) const {
  using namespace browserlooks;
  const auto bounds = juce::Rectangle<int>(width, height).toFloat();
  const bool named = hasName(slot);
  // One picture per field kind (0 empty, 1 named, 2 selected) is shared by all cells; with an
  // empty key it renders again only when a cell of another size or scale draws it.
  const int field = selected ? 2 : (named ? 1 : 0);
  const juce::Colour fill(selected ? kSelectedCellFill : (named ? kCellFill : kEmptyCellFill));
  fields_[static_cast<size_t>(field)].draw(g, {width, height}, {}, juce::Colour(kGridBackground),
                                           [fill, bounds](juce::Graphics& picture) {
                                             picture.setColour(fill);
                                             picture.fillRoundedRectangle(bounds.reduced(0.5f), 3.0f);
                                           });

  if (named && slot >= 0 && slot < kSlotCount) {
    auto& text = texts_[static_cast<size_t>(slot)];
    // Glyphs are cached per slot and rebuilt only when the cell's size differs from the one they
    // were laid out for, or when reload or clear reset it.
    if (text.size != juce::Point<int>(width, height)) {
      // One line centred, or two lines centred in the upper and lower half.
      text.size = {width, height};
      text.glyphs.clear();
      const juce::Font font(kCellFontHeight);
      const auto lines = cellLines(name(slot));
      // Each line is centred in its own band: with a height of 40 and two lines, the first fills 0
      // to 20 and the second 20 to 40.
      const float lineHeight = lines.size() == 1 ? bounds.getHeight() : bounds.getHeight() / 2;
      for (int i = 0; i < lines.size(); ++i) {
        const int first = text.glyphs.getNumGlyphs();
        // Text wider than the cell is cut off without an ellipsis.
        text.glyphs.addCurtailedLineOfText(font, lines[i], 0.0f, 0.0f, bounds.getWidth(), false);
        text.glyphs.justifyGlyphs(first, text.glyphs.getNumGlyphs() - first, 0.0f,
                                  lineHeight * static_cast<float>(i), bounds.getWidth(), lineHeight,
                                  juce::Justification::centred);
      }
    }
    g.setColour(juce::Colour(selected ? kSelectedCellText : kCellText));
    text.glyphs.draw(g);
  }

  // The highlight is drawn over the text; Replace fills the cell and then falls through to draw
  // the Middle frame too.
  const auto thickness = static_cast<float>(kDropThickness);
  switch (highlight) {
    case DropHighlight::Replace:
      g.setColour(juce::Colour(kDropReplaceFill));
      g.fillRoundedRectangle(bounds.reduced(0.5f), 3.0f);
      [[fallthrough]];
    case DropHighlight::Middle:
      g.setColour(juce::Colour(kDropFrame));
      g.drawRect(bounds, thickness);
      break;
    case DropHighlight::Top:
      g.setColour(juce::Colour(kDropLine));
      g.fillRect(bounds.withHeight(thickness));
      break;
    case DropHighlight::Bottom:
      g.setColour(juce::Colour(kDropLine));
      g.fillRect(bounds.withTop(bounds.getBottom() - thickness));
      break;
    case DropHighlight::None:
      break;
  }
}

void SlotGridModel::selectionChanged() {
  if (selectionCallback_) selectionCallback_();
}

bool SlotGridModel::hasName(int slot) const {
  return names_.count(slot) != 0;
}

void SlotGridModel::rename(int slot) {
  if (refuseReadOnly()) return;
  // Only a named slot can be renamed, and only when a name dialog has been given.
  if (!hasName(slot) || !askForNames_) return;
  juce::StringArray current{name(slot)};
  // A multi slot offers its main, upper and lower names, in that order.
  if (multi_) current.addArray({upperName(slot), lowerName(slot)});
  // The weak reference makes an answer that arrives after the model is gone do nothing.
  juce::WeakReference<SlotGridModel> self(this);
  askForNames_(current, [self, slot](const juce::StringArray& names) {
    if (self != nullptr) self->renameWith(slot, names);
  });
}

void SlotGridModel::renameWith(int slot, const juce::StringArray& names) {
  // An empty answer is ignored; any single empty name aborts with a status message and renames
  // nothing.
  if (names.isEmpty()) return;
  for (const auto& n : names) {
    if (n.isEmpty()) {
      if (showStatusMessage_) showStatusMessage_(messages::kNameEmpty);
      return;
    }
  }
  const int entry = entry_;
  if (multi_) {
    std::vector<std::string> list;
    for (const auto& n : names) list.push_back(n.toStdString());
    // Multi data sends every name; single data sends only the first.
    tellListeners([&](SlotEditOperations& l) { l.renameMulti(entry, slot, list); });
  } else {
    const auto first = names[0].toStdString();
    tellListeners([&](SlotEditOperations& l) { l.renamePatch(entry, slot, first); });
  }
}

void SlotGridModel::drop(int targetSlot, int zone, int sourceKind, const SlotSelection& selection,
                         int sourceEntry) {
  if (refuseReadOnly()) return;
  const int entry = entry_;
  // From its own grid the insert zones insert and any other zone swaps; from the other grid the
  // slots are copied from its entry; anything else changes nothing.
  if (sourceKind == kFromSameGrid) {
    if (zone == kPlaceBefore || zone == kPlaceAfter)
      tellListeners([&](SlotEditOperations& l) { l.insertPatches(entry, targetSlot, zone, selection); });
    else
      tellListeners([&](SlotEditOperations& l) { l.swapPatches(entry, targetSlot, selection); });
  } else if (sourceKind == kFromOtherGrid) {
    tellListeners([&](SlotEditOperations& l) { l.copyPatches(entry, targetSlot, selection, sourceEntry); });
  }
}

void SlotGridModel::copy(const SlotSelection& selection) {
  // Copying passes even for read-only data.
  const int entry = entry_;
  tellListeners([&](SlotEditOperations& l) { l.copyToClipboard(entry, selection); });
}

void SlotGridModel::paste(int position, int count) {
  if (refuseReadOnly()) return;
  const int entry = entry_;
  tellListeners([&](SlotEditOperations& l) { l.pasteFromClipboard(entry, position, count); });
}

void SlotGridModel::deleteSlots(const SlotSelection& selection) {
  // An empty selection tells no listener.
  if (selection.empty()) return;
  const int entry = entry_;
  tellListeners([&](SlotEditOperations& l) { l.deletePatches(entry, selection); });
}

// ---- Names and helpers -----------------------------------------------------

juce::String SlotGridModel::name(int slot) const {
  const auto it = names_.find(slot);
  return it == names_.end() ? juce::String() : it->second;
}

juce::String SlotGridModel::upperName(int slot) const {
  const auto it = upperNames_.find(slot);
  return it == upperNames_.end() ? juce::String() : it->second;
}

juce::String SlotGridModel::lowerName(int slot) const {
  const auto it = lowerNames_.find(slot);
  return it == lowerNames_.end() ? juce::String() : it->second;
}

bool SlotGridModel::refuseReadOnly() const {
  // Edits pass only for editable, readable data; otherwise the status line shows the unreadable
  // message if there is one, else the read-only message.
  if (editable_ && unreadable_.isEmpty()) return false;
  if (showStatusMessage_) showStatusMessage_(unreadable_.isEmpty() ? messages::kReadOnly : unreadable_);
  return true;
}

template <typename Call>
void SlotGridModel::tellListeners(const Call& call) {
  // Each registered listener gets the call.
  listeners_.call(call);
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/browser/SlotGrid.h"

#include "manager/data/DropLanding.h"

#include "manager/gui/browser/BrowserLooks.h"
#include "manager/gui/browser/BrowserTexts.h"

namespace corvantide {
namespace {

// Where a key moves from `from` (-1: nowhere yet), or -1 when it moves nothing.
int slotForKey(int from, int keyCode) {
  // Slots run down each column, so a column is kRows slots: if kRows is 16, Right from slot 20
  // gives 36 and Left gives 4, while Left from slot 5 stays at 5, and Right stays put in the last
  // column.
  constexpr int kLast = kSlotCount - 1;
  constexpr int kColumn = GridLayout::kRows;
  if (keyCode == juce::KeyPress::homeKey) return 0;
  if (keyCode == juce::KeyPress::endKey) return kLast;
  const bool arrow = keyCode == juce::KeyPress::upKey || keyCode == juce::KeyPress::downKey ||
                     keyCode == juce::KeyPress::leftKey || keyCode == juce::KeyPress::rightKey;
  if (!arrow) return -1;
  // With nothing to move from, any arrow starts at slot 0.
  if (from < 0) return 0;
  // Up and Down step one slot in number, so they cross into the neighbouring column, and they stop
  // at the first and the last slot.
  if (keyCode == juce::KeyPress::upKey) return juce::jmax(from - 1, 0);
  if (keyCode == juce::KeyPress::downKey) return juce::jmin(from + 1, kLast);
  // A column further only while there is one.
  if (keyCode == juce::KeyPress::leftKey) return from >= kColumn ? from - kColumn : from;
  return from + kColumn <= kLast ? from + kColumn : from;
}

}  // namespace

SlotGrid::SlotGrid(SlotGridModel& model) : model_(model) {
  setName(browsertexts::kGridName);
  setOpaque(true);
  setWantsKeyboardFocus(true);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    cells_.push_back(std::make_unique<SlotCell>(*this, slot));
    addAndMakeVisible(*cells_.back());
  }
  // Registered only after the cells exist, since the model repaints cells through cell(slot); the
  // destructor unregisters it, so the model never reaches a destroyed grid.
  model_.setGrid(this);
}

SlotGrid::~SlotGrid() {
  model_.setGrid(nullptr);
}

// ---- Selection -------------------------------------------------------------

SlotSelection SlotGrid::selection() const {
  std::vector<SlotRange> ranges;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (!selected_[static_cast<size_t>(slot)]) continue;
    // Runs of selected slots merge into half-open ranges: slots 2, 3, 4 and 7 give {2, 5} and {7,
    // 8}.
    if (!ranges.empty() && ranges.back().end == slot)
      ranges.back().end = slot + 1;
    else
      ranges.push_back({slot, slot + 1});
  }
  return SlotSelection(std::move(ranges));
}

bool SlotGrid::isSelected(int slot) const {
  return slot >= 0 && slot < kSlotCount && selected_[static_cast<size_t>(slot)];
}

void SlotGrid::previewDrop(int slot, int zone, int sourceKind, int count) {
  const auto source = sourceKind == kFromSameGrid    ? DropSource::SameBank
                      : sourceKind == kFromOtherGrid ? DropSource::OtherBank
                                                     : DropSource::Elsewhere;
  // dropLanding decides, for each slot, how the dropped slots would land, given which slots hold a
  // name.
  const auto landing = dropLanding(slot, zone, source, count, [this](int s) { return model_.hasName(s); });
  for (int s = 0; s < kSlotCount; ++s) {
    const auto highlight = landing[s] == Landing::Before     ? DropHighlight::Top
                           : landing[s] == Landing::After    ? DropHighlight::Bottom
                           : landing[s] == Landing::Replaces ? DropHighlight::Replace
                           : landing[s] == Landing::Lands    ? DropHighlight::Middle
                                                             : DropHighlight::None;
    // Only cells whose highlight changes repaint, which also spares their cached pictures while a
    // drag moves.
    if (preview_[static_cast<size_t>(s)] == highlight) continue;
    preview_[static_cast<size_t>(s)] = highlight;
    cells_[static_cast<size_t>(s)]->repaint();
  }
}

void SlotGrid::clearDropPreview() {
  for (int s = 0; s < kSlotCount; ++s) {
    if (preview_[static_cast<size_t>(s)] == DropHighlight::None) continue;
    preview_[static_cast<size_t>(s)] = DropHighlight::None;
    cells_[static_cast<size_t>(s)]->repaint();
  }
}

void SlotGrid::changed() {
  // Repainting the grid covers its cells; the model passes the change on to its selection
  // callback.
  repaint();
  model_.selectionChanged();
}

void SlotGrid::clearSelection() {
  selected_.fill(false);
  anchor_ = -1;
  changed();
}

void SlotGrid::selectAll() {
  selected_.fill(true);
  // Anchor and cursor go to the last slot, so Shift with a key then selects from the last slot.
  anchor_ = kSlotCount - 1;
  cursor_ = anchor_;
  changed();
}

// Inclusive at both ends in either order (anchor 10 and slot 6 select 6 to 10); both must be valid
// slots. It leaves the anchor alone and does not call changed(), which the callers do.
void SlotGrid::selectRange(int from, int to) {
  selected_.fill(false);
  for (int s = juce::jmin(from, to); s <= juce::jmax(from, to); ++s) selected_[static_cast<size_t>(s)] = true;
}

void SlotGrid::clickSlot(int slot, juce::ModifierKeys modifiers) {
  if (slot < 0 || slot >= kSlotCount) return;
  auto& chosen = selected_[static_cast<size_t>(slot)];
  // Command toggles without moving the anchor; Shift needs an anchor, and without one it falls
  // through to a plain click that sets one.
  if (multiSelection_ && modifiers.isCommandDown()) {
    chosen = !chosen;
  } else if (multiSelection_ && modifiers.isShiftDown() && anchor_ >= 0) {
    selectRange(anchor_, slot);
  } else if (modifiers.isPopupMenu() && chosen) {
    return;
  } else {
    selected_.fill(false);
    chosen = true;
    anchor_ = slot;
  }
  cursor_ = slot;
  changed();
}

bool SlotGrid::moveWithKey(const juce::KeyPress& key) {
  const auto mods = key.getModifiers();
  // Any Command, Ctrl or Alt combination is declined, even for an arrow.
  if (mods.isCommandDown() || mods.isCtrlDown() || mods.isAltDown()) return false;
  const int slot = slotForKey(cursor_ >= 0 ? cursor_ : anchor_, key.getKeyCode());
  if (slot < 0) return false;
  if (multiSelection_ && mods.isShiftDown()) {
    // Without an anchor the range starts at the cursor, or, with no cursor either, at the slot
    // reached, so the first Shift+Home selects slot 0 alone.
    if (anchor_ < 0) anchor_ = cursor_ >= 0 ? cursor_ : slot;
    selectRange(anchor_, slot);
    cursor_ = slot;
    changed();
  } else {
    // A plain move acts as a click: the slot alone, as the new anchor and cursor.
    clickSlot(slot, {});
  }
  return true;
}

// ---- Painting and layout ---------------------------------------------------

void SlotGrid::paint(juce::Graphics& g) {
  // The key is empty, so the badges render again only when the size or the pixel scale changes;
  // the layout is captured by value for the render.
  badges_.draw(g, getLocalBounds(), {}, juce::Colour(browserlooks::kGridBackground),
               [grid = layout()](juce::Graphics& picture) {
                 using namespace browserlooks;
                 picture.setFont(juce::Font(kBadgeFontShare * static_cast<float>(grid.rowHeight())));
                 for (int slot = 0; slot < kSlotCount; ++slot) {
                   const auto badge = grid.badgeBounds(slot).toFloat();
                   picture.setColour(juce::Colour(kBadgeFill));
                   picture.fillRoundedRectangle(badge.reduced(1.0f, 0.5f), 3.0f);
                   picture.setColour(juce::Colour(kBadgeText));
                   picture.drawText(badgeText(slot), badge, juce::Justification::centred, false);
                 }
               });
}

void SlotGrid::paintOverChildren(juce::Graphics& g) {
  using namespace browserlooks;
  if (const auto& unreadable = model_.unreadable(); unreadable.isNotEmpty()) {
    // A band across the middle, so the empty cells are not taken for an empty bank.
    const auto band = getLocalBounds().withSizeKeepingCentre(getWidth() * 5 / 6, getHeight() / 4);
    g.setColour(juce::Colour(kUnreadableFill));
    g.fillRoundedRectangle(band.toFloat(), 6.0f);
    g.setColour(juce::Colour(kUnreadableFrame));
    g.drawRoundedRectangle(band.toFloat().reduced(1.0f), 6.0f, 2.0f);
    g.setColour(juce::Colour(kUnreadableText));
    g.setFont(juce::Font(kUnreadableFontHeight));
    g.drawFittedText(unreadable, band.reduced(12), juce::Justification::centred, 5);
  }
  // focusGained and focusLost repaint, so the frame comes and goes with the focus.
  if (!hasKeyboardFocus(false)) return;
  g.setColour(juce::Colour(kSwitchActive));
  g.drawRect(getLocalBounds(), 1);
}

void SlotGrid::resized() {
  const auto grid = layout();
  for (int slot = 0; slot < kSlotCount; ++slot)
    cells_[static_cast<size_t>(slot)]->setBounds(grid.cellBounds(slot));
}

// ---- Mouse and drags -------------------------------------------------------

void SlotGrid::cellMouseDown(int slot, const juce::MouseEvent& e) {
  // Taking the focus on any press shows the focus frame and lets the grid receive keys.
  grabKeyboardFocus();
  pendingSingleSelection_ = -1;
  const auto mods = e.mods;
  // A plain press on a selected slot may start a drag of the whole selection.
  if (isSelected(slot) && !mods.isCommandDown() && !mods.isShiftDown() && !mods.isPopupMenu()) {
    // The single selection is decided at mouse up, and it is cancelled if a drag starts first.
    pendingSingleSelection_ = slot;
    return;
  }
  clickSlot(slot, mods);
}

void SlotGrid::cellMouseDrag(int slot, const juce::MouseEvent& e) {
  // Only a left-button drag that has moved, when no drag is already running, and only from a
  // selected slot.
  if (!e.mods.isLeftButtonDown() || !e.mouseWasDraggedSinceMouseDown() || isDragAndDropActive()) return;
  if (!isSelected(slot)) return;
  // Cancelled so that the release after the drag does not shrink the selection to this slot.
  pendingSingleSelection_ = -1;
  // The var holds the object by reference count; the grid itself is the source component that the
  // cells compare against, and true lets the drag reach other JUCE windows.
  auto* description = new juce::DynamicObject();
  description->setProperty("entry", model_.getEntry());
  startDragging(juce::var(description), this, dragImage(), true);
}

void SlotGrid::cellMouseUp(int slot, const juce::MouseEvent&) {
  // A press on a selected slot that ended without a drag now selects that slot alone.
  if (pendingSingleSelection_ == slot) clickSlot(slot, {});
  pendingSingleSelection_ = -1;
}

void SlotGrid::cellDoubleClicked(int slot) {
  model_.rename(slot);
}

juce::String SlotGrid::tooltipFor(int slot) const {
  return isSelected(slot) && tooltipSource_ ? tooltipSource_(slot) : juce::String();
}

void SlotGrid::cellDropped(int slot, int zone, int sourceKind, const SlotSelection& selection,
                           int sourceEntry) {
  model_.drop(slot, zone, sourceKind, selection, sourceEntry);
}

juce::ScaledImage SlotGrid::dragImage() const {
  using namespace browserlooks;
  const auto chosen = selection();
  const auto first = chosen.first();
  // first is used only when a single slot is selected; the image is at least 60 × 20, so a 50 × 18
  // cell gives 60 × 20.
  const auto text = chosen.count() == 1 ? model_.name(first) : juce::String(chosen.count()) + " slots";
  const auto cellSize = layout().cellBounds(0);
  const int width = juce::jmax(cellSize.getWidth(), 60);
  const int height = juce::jmax(cellSize.getHeight(), 20);
  juce::Image image(juce::Image::ARGB, width, height, true);
  juce::Graphics g(image);
  g.setColour(juce::Colour(kSelectedCellFill).withAlpha(0.8f));
  g.fillRoundedRectangle(image.getBounds().toFloat(), 3.0f);
  g.setColour(juce::Colour(kSelectedCellText));
  g.setFont(juce::Font(kCellFontHeight));
  g.drawText(text, image.getBounds(), juce::Justification::centred, true);
  return juce::ScaledImage(image);
}

}  // namespace corvantide

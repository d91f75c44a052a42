// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/browser/ElidedName.h"

namespace corvantide {
namespace {

// The single character put between the kept start and end.
constexpr juce::juce_wchar kEllipsis = 0x2026;
constexpr int kTooltipDelayMs = 500;

// Keeps `characters` characters around the ellipsis, the start taking the odd one. For 7
// characters, end is 3 and the start keeps 4.
juce::String keeping(const juce::String& text, int characters) {
  const int end = characters / 2;
  return text.substring(0, characters - end) + juce::String::charToString(kEllipsis) +
         text.substring(text.length() - end);
}

}  // namespace

// Binary search over the number of characters kept. `fits` is always a count whose result fits (0
// is assumed to), and `tooMany` one that does not (the whole text).
juce::String elideMiddle(const juce::String& text, const juce::Font& font, float maxWidth) {
  if (font.getStringWidthFloat(text) <= maxWidth) return text;
  int fits = 0;
  int tooMany = text.length();
  // Ends when the two counts are adjacent, so `fits` is the largest count that fits. If even one
  // character does not fit, only the ellipsis is returned.
  while (tooMany - fits > 1) {
    const int middle = (fits + tooMany) / 2;
    if (font.getStringWidthFloat(keeping(text, middle)) <= maxWidth)
      fits = middle;
    else
      tooMany = middle;
  }
  return keeping(text, fits);
}

ElidedNameItem::ElidedNameItem(juce::String shown, juce::String fullName, int standardHeight)
    : shown_(std::move(shown)), fullName_(std::move(fullName)), standardHeight_(standardHeight) {}

ElidedNameItem::~ElidedNameItem() = default;

void ElidedNameItem::getIdealSize(int& idealWidth, int& idealHeight) {
  // Sized from the shortened text, so the menu is as wide as the shortened names and not the full
  // ones.
  getLookAndFeel().getIdealPopupMenuItemSize(shown_, false, standardHeight_, idealWidth, idealHeight);
}

void ElidedNameItem::paint(juce::Graphics& g) {
  const auto* item = getItem();
  if (item == nullptr) return;
  // A transparent item colour is passed as null, so the look and feel uses its usual text colour.
  getLookAndFeel().drawPopupMenuItem(g, getLocalBounds(), false, item->isEnabled, isItemHighlighted(),
                                     item->isTicked, item->subMenu != nullptr, shown_, {}, nullptr,
                                     item->colour.isTransparent() ? nullptr : &item->colour);
}

void ElidedNameItem::mouseEnter(const juce::MouseEvent&) {
  // Created on entry with no parent, as a window of its own. It shows the tooltip of the item
  // under the pointer after 500 ms, and is destroyed on exit.
  if (tooltip_ == nullptr) tooltip_ = std::make_unique<juce::TooltipWindow>(nullptr, kTooltipDelayMs);
}

void ElidedNameItem::mouseExit(const juce::MouseEvent&) {
  tooltip_.reset();
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/browser/LocationItem.h"

#include <algorithm>

namespace corvantide {
namespace {

// Bank codes 0-7 are single banks; 8-12 hold the upper parts and 13-17 the lower parts of the five
// multis.
constexpr int kSingleBanks = 8;
constexpr int kMultiBanks = 5;
constexpr int kUpperPartsFirst = 8;
constexpr int kLowerPartsFirst = 13;

}  // namespace

juce::String bankLabel(int bankCode) {
  if (bankCode >= 0 && bankCode < kSingleBanks)
    return "Bank " + juce::String::charToString(static_cast<juce::juce_wchar>('A' + bankCode));
  if (bankCode >= kUpperPartsFirst && bankCode < kUpperPartsFirst + kMultiBanks)
    return "Bank M" + juce::String(bankCode - kUpperPartsFirst + 1) + "-U";
  if (bankCode >= kLowerPartsFirst && bankCode < kLowerPartsFirst + kMultiBanks)
    return "Bank M" + juce::String(bankCode - kLowerPartsFirst + 1) + "-L";
  return "error";
}

juce::String multiBankLabel(int multiBank) {
  if (multiBank >= 0 && multiBank < kMultiBanks) return "Bank M" + juce::String(multiBank + 1);
  return "error";
}

bool isPartOfMultiLabel(const juce::String& label) {
  return label.contains("-U") || label.endsWith("-L");
}

std::vector<LocationItem> unitItems(int bankCount, bool multi) {
  std::vector<LocationItem> items;
  if (multi) {
    // Multi bank e is offered only when the list reaches past code 2e + 8. With 14 names, e runs
    // from 0 to 2, since 2*3+8 = 14 is not less than 14.
    for (int e = 0; e < kMultiBanks && 2 * e + 8 < bankCount; ++e)
      items.push_back({DataKind::MultiUnitBank, e, {}, multiBankLabel(e)});
    return items;
  }
  // A unit may list more banks than have labels (its multi banks); those are
  // not single banks and are not offered.
  for (int code = 0; code < bankCount && code < kLowerPartsFirst + kMultiBanks; ++code)
    items.push_back({DataKind::SingleUnitBank, code, {}, bankLabel(code)});
  // Sorting by label keeps A-H first; each multi's lower part then comes before its upper part
  // ("Bank M1-L" before "Bank M1-U"). The stable sort keeps equal labels, such as repeated
  // "error", in code order.
  std::stable_sort(items.begin(), items.end(),
                   [](const LocationItem& a, const LocationItem& b) { return a.label < b.label; });
  return items;
}

}  // namespace corvantide

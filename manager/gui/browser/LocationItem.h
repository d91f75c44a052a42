// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One entry of a location selector, and the bank labels of the unit's banks.
#include <juce_core/juce_core.h>

#include <vector>

#include "manager/data/PatchData.h"

namespace corvantide {

struct LocationItem {
  DataKind kind = DataKind::SingleFile;
  int bankCode = 0;   // unit banks
  juce::String path;  // bank files
  juce::String label;
  int number = -1;  // counted from 1 in the order of adding; -1 for none
};

// "Bank A".."Bank H" for 0-7, "Bank M1-U".. for 8-12, "Bank M1-L".. for 13-17, else "error".
juce::String bankLabel(int bankCode);
// "Bank M1".."Bank M5" for multi banks 0-4, else "error".
juce::String multiBankLabel(int multiBank);
// A unit bank that holds the upper or lower part of a multi (read-only).
bool isPartOfMultiLabel(const juce::String& label);

// The unit's items for a bank list of `bankCount` names: the multi banks e
// with 2e + 8 < N, or every single bank (0-17, the parts of the multis
// included) sorted by its label.
std::vector<LocationItem> unitItems(int bankCount, bool multi);

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The eight editing callbacks that a patch browser's grid calls. Each returns
// true when it did (or asked the unit for) what was requested, false when it
// refused or had nothing to do.

#include <string>
#include <vector>

#include "manager/data/SlotSelection.h"

namespace corvantide {

// Placement of an insert: in front of the target slot, or after it.
inline constexpr int kPlaceBefore = 1;
inline constexpr int kPlaceAfter = 2;

class SlotEditOperations {
 public:
  virtual ~SlotEditOperations() = default;
  virtual bool renamePatch(int entry, int slot, const std::string& name) = 0;
  virtual bool renameMulti(int entry, int slot, const std::vector<std::string>& names) = 0;
  virtual bool insertPatches(int entry, int target, int placement, const SlotSelection& selection) = 0;
  virtual bool swapPatches(int entry, int target, const SlotSelection& selection) = 0;
  virtual bool copyPatches(int targetEntry, int target, const SlotSelection& selection, int sourceEntry) = 0;
  virtual bool copyToClipboard(int entry, const SlotSelection& selection) = 0;
  virtual bool pasteFromClipboard(int entry, int target, int selectedCount) = 0;
  virtual bool deletePatches(int entry, const SlotSelection& selection) = 0;
};

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/ChangeDescriptions.h"

#include "files/PathNames.h"

namespace corvantide::changes {
namespace {

// Slots are kept from 0 but shown from 1: slot 0 gives "slot 1".
std::string slotNumber(int slot) {
  return "slot " + std::to_string(slot + 1);
}

}  // namespace

std::string slotsText(const SlotSelection& selection) {
  // Only a count of exactly 1 names the slot; any other count, 0 included, gives "N slots".
  return selection.count() == 1 ? slotNumber(selection.first())
                                : std::to_string(selection.count()) + " slots";
}

std::string sourceText(const DataInfo& source) {
  switch (source.kind) {
    case DataKind::SingleUnitBank:
      // `bankIndex` 0 gives "A" and 1 gives "B".
      return "unit bank " + std::string(1, static_cast<char>('A' + source.bankIndex));
    case DataKind::MultiUnitBank:
      // `bankIndex` 1 gives "M2".
      return "unit multi bank M" + std::to_string(source.bankIndex + 1);
    default:
      // Any other kind is described by the file name only, without its folders.
      return textOf(pathFromText(source.filePath).filename());
  }
}

std::string rename(int slot, const std::string& name) {
  return "rename " + slotNumber(slot) + " to " + name;
}
std::string move(const SlotSelection& selection, int target) {
  return "move " + slotsText(selection) + " to " + slotNumber(target);
}
std::string swap(const SlotSelection& selection, int target) {
  return "swap " + slotsText(selection) + " with " + slotNumber(target);
}
std::string copy(const SlotSelection& selection, const DataInfo& source) {
  const auto count = selection.count();
  // Copy always states a count, even for one slot ("copy 1 slot from unit bank A"), where move and
  // swap name the slot.
  return "copy " + std::to_string(count) + (count == 1 ? " slot" : " slots") + " from " + sourceText(source);
}
std::string paste(int count, int target) {
  // Example: `paste(3, 9)` gives "paste 3 slots at slot 10".
  return "paste " + std::to_string(count) + (count == 1 ? " slot" : " slots") + " at " + slotNumber(target);
}
std::string erase(const SlotSelection& selection) {
  return "delete " + slotsText(selection);
}
std::string pull(const std::string& unitBank) {
  return "pull unit bank " + unitBank;
}

}  // namespace corvantide::changes

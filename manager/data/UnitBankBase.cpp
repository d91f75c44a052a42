// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/UnitBankBase.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "manager/data/UnitRequests.h"

namespace corvantide {

void UnitBankBase::copyNamesFrom(const BankDatBase& source, int bankCode, int start,
                                 const SlotSelection& selection) {
  if (bankCode != bankIndex_) return;
  // Read every name before writing one: the source may be this bank, with
  // the copied block overlapping its own slots, as the unit's copy allows.
  std::vector<std::string> names;
  for (int s : selection.indices()) names.push_back(source.getName(s));
  int to = start;
  for (const auto& name : names) {
    if (isValidSlot(to) && !name.empty()) {
      writeNameField(nameField(to), name);
    }
    ++to;
  }
  saveAndNotify();
}

void UnitBankBase::applyUnitMove(int bankCode, int target, const SlotSelection& selection) {
  if (bankCode != bankIndex_) return;
  // The unit refuses a block move into itself, so a refused mapping leaves the names.
  if (const auto mapping = blockMoveMapping(target, selection)) remapNames(*mapping);
  saveAndNotify();
}

void UnitBankBase::applyUnitSwap(int bankCode, int target, const SlotSelection& selection) {
  if (bankCode != bankIndex_) return;
  remapNames(pairwiseSwapMapping(target, selection));
  saveAndNotify();
}

void UnitBankBase::remapNames(const SlotMapping& mapping) {
  std::array<NameField, kSlotCount> before{};
  for (int i = 0; i < kSlotCount; ++i) std::memcpy(before[i].data(), nameField(i), kNameLength);
  for (int i = 0; i < kSlotCount; ++i) std::memcpy(nameField(i), before[mapping[i]].data(), kNameLength);
}

bool UnitBankBase::moveSelection(int target, const SlotSelection& selection) {
  if (selection.empty()) return false;
  requests_.moveOnUnit(namesBankCode(), target, selection, *this);
  return true;
}

void UnitBankBase::swapSelection(int target, const SlotSelection& selection) {
  if (selection.empty()) return;
  requests_.swapOnUnit(namesBankCode(), target, selection, *this);
}

int UnitBankBase::setName(int slot, const std::string& name) {
  if (!isValidSlot(slot)) return -1;
  requests_.renameOnUnit(namesBankCode(), slot, name, *this);
  return 0;
}

}  // namespace corvantide

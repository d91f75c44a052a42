// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/MultiCorvaBank.h"

#include <algorithm>

#include "manager/data/UnitRequests.h"

namespace corvantide {

// The cache is allocated on the heap and owned through cache_.
MultiCorvaBank::MultiCorvaBank(int bankIndex, UnitRequests& requests)
    : UnitBankBase(bankIndex, requests), cache_(std::make_unique<Cache>()) {}

DataInfo MultiCorvaBank::getDataInfo() const {
  return {DataKind::MultiUnitBank, getBankIndex(), {}};
}

std::string MultiCorvaBank::getName(int slot) const {
  // Each name getter checks the slot before indexing the cache, so an out-of-range slot gives an
  // empty name.
  if (!isValidSlot(slot)) return {};
  return readName(cache_->multi[slot].data.data() + kMultiNameOffset);
}

std::string MultiCorvaBank::getUpperName(int slot) const {
  if (!isValidSlot(slot)) return {};
  return readName(cache_->upper[slot].data.data() + kPatchNameOffset);
}

std::string MultiCorvaBank::getLowerName(int slot) const {
  if (!isValidSlot(slot)) return {};
  return readName(cache_->lower[slot].data.data() + kPatchNameOffset);
}

int MultiCorvaBank::setMultiRecord(int slot, const uint8_t* source, int length) {
  // A null source, a length of zero or less, or a length over kMultiRecordCapacity gives 0 and
  // leaves the cache unchanged; otherwise the result is the stored length.
  if (!isValidSlot(slot) || source == nullptr || length <= 0 || length > kMultiRecordCapacity) return 0;
  cache_->multi[slot].assign(source, length);
  saveAndNotify();
  return length;
}

void MultiCorvaBank::swapSelection(int target, const SlotSelection& selection) {
  // An empty selection neither swaps nor asks for a re-read.
  if (selection.empty()) return;
  UnitBankBase::swapSelection(target, selection);
  // The re-read replaces the cache contents in the unit's new order.
  requests().openUnitMultiBank(getBankIndex(), *this);
}

int MultiCorvaBank::renameWithParts(int slot, const std::vector<std::string>& names) {
  if (names.size() != 3 || !isValidSlot(slot)) return -1;
  // A result of 0 only means the request was passed to the unit.
  requests().renameMultiOnUnit(getBankIndex(), slot, names, *this);
  return 0;
}

void MultiCorvaBank::clearCache() {
  // Slot by slot: a whole Cache would be a large temporary on the stack.
  for (auto& s : cache_->upper) s = PatchSlot{};
  for (auto& s : cache_->lower) s = PatchSlot{};
  for (auto& s : cache_->multi) s = MultiSlot{};
}

// The slot is not checked here; callers must pass one below kSlotCount.
uint8_t* MultiCorvaBank::fieldForCode(int bankCode, int slot) {
  if (bankCode == getBankIndex()) return cache_->multi[slot].data.data() + kMultiNameOffset;
  if (bankCode == getBankIndex() + kUpperPartOffset)
    return cache_->upper[slot].data.data() + kPatchNameOffset;
  if (bankCode == getBankIndex() + kLowerPartOffset)
    return cache_->lower[slot].data.data() + kPatchNameOffset;
  return nullptr;
}

void MultiCorvaBank::applyUnitNames(int bankCode, const std::vector<std::string>& names) {
  // Slot 0 serves as a probe: a null field means the code belongs to another bank, and nothing is
  // written.
  if (fieldForCode(bankCode, 0) == nullptr) return;
  // Names past the 128 slots are ignored; a shorter list leaves the later slots as they were.
  const size_t count = std::min(names.size(), static_cast<size_t>(kSlotCount));
  for (size_t i = 0; i < count; ++i) {
    writeNameField(fieldForCode(bankCode, static_cast<int>(i)), names[i]);
  }
  if (bankCode == getBankIndex()) saveAndNotify();
}

void MultiCorvaBank::applyUnitName(int bankCode, int slot, const std::string& name) {
  if (!isValidSlot(slot)) return;
  uint8_t* field = fieldForCode(bankCode, slot);
  if (field == nullptr) return;
  writeNameField(field, name);
  saveAndNotify();
}

// The patch bytes are not stored; a matching index only triggers the save and notification.
void MultiCorvaBank::applyUnitPatch(int bankCode, int, const uint8_t*, int) {
  if (bankCode == getBankIndex()) saveAndNotify();
}

uint8_t* MultiCorvaBank::nameField(int slot) {
  // There is no slot check, as with fieldForCode.
  return cache_->multi[slot].data.data() + kMultiNameOffset;
}

}  // namespace corvantide

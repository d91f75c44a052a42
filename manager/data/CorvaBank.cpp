// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/CorvaBank.h"

#include <algorithm>
#include <cstring>

namespace corvantide {

// The slot array lives on the heap and is allocated at construction, not on first use.
CorvaBank::CorvaBank(int bankIndex, UnitRequests& requests)
    : UnitBankBase(bankIndex, requests), slots_(std::make_unique<std::array<PatchSlot, kSlotCount>>()) {}

DataInfo CorvaBank::getDataInfo() const {
  return {DataKind::SingleUnitBank, getBankIndex(), {}};
}

std::string CorvaBank::getName(int slot) const {
  // An invalid slot reads as an empty name.
  if (!isValidSlot(slot)) return {};
  return readName((*slots_)[slot].data.data() + kPatchNameOffset);
}

int CorvaBank::getPatch(int slot, uint8_t* destination) const {
  if (!isValidSlot(slot)) return 0;
  return (*slots_)[slot].copyTo(destination);
}

int CorvaBank::setPatch(int slot, const uint8_t* source, int length) {
  // Data longer than `kPatchCapacity` is refused with 0 and leaves the slot as it was.
  if (!isValidSlot(slot) || length > kPatchCapacity) return 0;
  auto& s = (*slots_)[slot];
  s.assign(source, length);
  return s.length;
}

void CorvaBank::clearCache() {
  // Resets every slot to the default `PatchSlot`.
  for (auto& s : *slots_) s = PatchSlot{};
}

void CorvaBank::applyUnitNames(int bankCode, const std::vector<std::string>& names) {
  // Names sent for another bank are ignored. Names past `kSlotCount` are dropped, and slots beyond
  // the names given keep their old names. Saving and notifying happen once, after all names are
  // written.
  if (bankCode != getBankIndex()) return;
  const size_t count = std::min(names.size(), static_cast<size_t>(kSlotCount));
  for (size_t i = 0; i < count; ++i) {
    writeNameField(nameField(static_cast<int>(i)), names[i]);
  }
  saveAndNotify();
}

void CorvaBank::applyUnitName(int bankCode, int slot, const std::string& name) {
  if (bankCode != getBankIndex() || !isValidSlot(slot)) return;
  writeNameField(nameField(slot), name);
  saveAndNotify();
}

void CorvaBank::applyUnitPatch(int bankCode, int slot, const uint8_t* data, int length) {
  if (bankCode != getBankIndex() || !isValidSlot(slot) || data == nullptr || length <= 0 ||
      length > kPatchCapacity)
    return;
  // Only the first `length` bytes are overwritten; the rest of the slot's bytes stay.
  std::memcpy((*slots_)[slot].data.data(), data, static_cast<size_t>(length));
  saveAndNotify();
}

// Does not check the slot; each caller in this class checks `isValidSlot` first.
uint8_t* CorvaBank::nameField(int slot) {
  return (*slots_)[slot].data.data() + kPatchNameOffset;
}

}  // namespace corvantide

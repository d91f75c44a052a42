// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/MultiCorvaDat.h"

#include "manager/data/BankArchive.h"

namespace corvantide {

MultiCorvaDat::MultiCorvaDat() = default;

// A file bank has no unit bank index, hence -1.
DataInfo MultiCorvaDat::getDataInfo() const {
  return {DataKind::MultiFile, -1, path_};
}

int MultiCorvaDat::setName(int slot, const std::string& name) {
  // An empty slot cannot take a name and gives -1.
  if (!isRecordPresent(slot)) return -1;
  writeName(slots_.change(slot).data.data() + kMultiNameOffset, name);
  saveAndNotify();
  return 0;
}

std::string MultiCorvaDat::getName(int slot) const {
  if (!isRecordPresent(slot)) return {};
  return readName(slots_[slot].data.data() + kMultiNameOffset);
}

bool MultiCorvaDat::moveSelection(int target, const SlotSelection& selection) {
  // When blockMoveMapping refuses the move, nothing changes and nothing is saved.
  const auto mapping = blockMoveMapping(target, selection);
  if (!mapping) return false;
  remap(*mapping);
  saveAndNotify();
  return true;
}

void MultiCorvaDat::swapSelection(int target, const SlotSelection& selection) {
  if (selection.empty()) return;
  // The mapping is applied to the multis and to both part banks, so each multi keeps its parts.
  remap(fileSwapMapping(target, selection));
  saveAndNotify();
}

int MultiCorvaDat::setMultiRecord(int slot, const uint8_t* source, int length) {
  if (!fillRecord(slot, source, length)) return 0;
  saveAndNotify();
  // The result is the length now stored in the slot, or 0 when fillRecord refused.
  return slots_[slot].length;
}

bool MultiCorvaDat::fillRecord(int slot, const uint8_t* source, int length) {
  if (!isValidSlot(slot) || length > kMultiRecordCapacity) return false;
  slots_.assign(slot, source, length);
  return true;
}

int MultiCorvaDat::getMultiRecord(int slot, uint8_t* destination) const {
  if (!isRecordPresent(slot)) return 0;
  return slots_[slot].copyTo(destination);
}

int MultiCorvaDat::getMultiPatch(int slot, MultiPatchRecord& record) const {
  // An invalid slot gives 0 and leaves the record as it was.
  if (!isValidSlot(slot)) return 0;
  // The part banks hold no more than kMultiPartCapacity bytes, so the parts fit.
  record.upperLength = upper_.getPatch(slot, record.upper.data());
  record.lowerLength = lower_.getPatch(slot, record.lower.data());
  record.multiLength = getMultiRecord(slot, record.multi.data());
  return record.total();
}

int MultiCorvaDat::setMultiPatch(int slot, const MultiPatchRecord& record) {
  // Every length is checked before anything is written, so a refused record changes none of the
  // three parts.
  if (!isValidSlot(slot) || record.upperLength > kMultiPartCapacity ||
      record.lowerLength > kMultiPartCapacity || record.multiLength > kMultiRecordCapacity)
    return 0;
  upper_.setPatch(slot, record.upper.data(), record.upperLength);
  lower_.setPatch(slot, record.lower.data(), record.lowerLength);
  setMultiRecord(slot, record.multi.data(), record.multiLength);
  return record.total();
}

int MultiCorvaDat::save() {
  if (path_.empty()) return kNoPath;
  // The problem text is cleared first, so it describes only this attempt.
  saveProblem_.clear();
  return writeMultiBankFile(*this, path_, &saveProblem_, changeNote()) ? kSaved : kSaveFailed;
}

bool MultiCorvaDat::reload(std::string* reason) {
  // The file is read into a fresh bank, so a failed read keeps the current contents; an unbound
  // bank counts as reloaded.
  if (path_.empty()) return true;
  MultiCorvaDat fresh;
  if (!readMultiBankFile(fresh, path_, reason)) return false;
  swapSlots(fresh);
  return true;
}

void MultiCorvaDat::swapSlots(MultiCorvaDat& other) {
  slots_.swap(other.slots_);
  upper_.swapSlots(other.upper_);
  lower_.swapSlots(other.lower_);
}

int MultiCorvaDat::load(const std::string& path, std::string* reason) {
  // A failed load leaves the bank empty and unbound, with -1.
  clear();
  path_ = readMultiBankFile(*this, path, reason) ? path : std::string();
  return path_.empty() ? -1 : 0;
}

void MultiCorvaDat::clear() {
  slots_.clear();
  upper_.clear();
  lower_.clear();
}

int MultiCorvaDat::renameWithParts(int slot, const std::vector<std::string>& names) {
  if (names.size() != 3 || !isRecordPresent(slot)) return -1;
  writeName(slots_.change(slot).data.data() + kMultiNameOffset, names[0]);
  upper_.setName(slot, names[1]);
  lower_.setName(slot, names[2]);
  // Both part banks are saved and notify before the multi bank does.
  upper_.saveAndNotify();
  lower_.saveAndNotify();
  saveAndNotify();
  return 0;
}

void MultiCorvaDat::remap(const SlotMapping& mapping) {
  // The parts are remapped even when the multi slots were never allocated.
  upper_.remap(mapping);
  lower_.remap(mapping);
  if (!slots_.allocated()) return;
  auto& slots = slots_.change();
  // A copy of the old slots is needed because the mapping reads old positions. For a swap of 0 and
  // 1 (mapping[0] = 1, mapping[1] = 0), copying in place would give slot 1 the new slot 0, which
  // is its own old value.
  const auto before = std::make_unique<SlotArray<MultiSlot>::Slots>(slots);
  for (int i = 0; i < kSlotCount; ++i)
    if (mapping[i] != i) slots[i] = (*before)[mapping[i]];
}

int MultiCorvaDat::countFilled() const {
  int count = 0;
  for (int i = 0; i < kSlotCount; ++i)
    if (upper_.isPresent(i) && lower_.isPresent(i) && isRecordPresent(i)) ++count;
  return count;
}

}  // namespace corvantide

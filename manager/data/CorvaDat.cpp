// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/CorvaDat.h"

#include <algorithm>

#include "base/LittleEndian.h"
#include "manager/data/BankArchive.h"

namespace corvantide {

// The capacity is clamped to `0..kPatchCapacity`: a negative value gives 0, and anything larger
// gives `kPatchCapacity`.
CorvaDat::CorvaDat(int capacity) : capacity_(std::clamp(capacity, 0, kPatchCapacity)) {}

DataInfo CorvaDat::getDataInfo() const {
  return {DataKind::SingleFile, -1, path_};
}

int CorvaDat::setField22(const SlotSelection& selection, uint16_t value) {
  // Slots that are not present are skipped. The bank is saved once even when nothing was written,
  // and the result is always 0. `change` is used for every write because the slots may be shared
  // with another bank through `copySlotsFrom`.
  for (int s : selection.indices()) {
    if (!isPresent(s)) continue;
    WriteLe16(&slots_.change(s).data[kField22Offset], value);
  }
  saveAndNotify();
  return 0;
}

int CorvaDat::setName(int slot, const std::string& name) {
  // A slot that is not present gives -1 and is not saved.
  if (!isPresent(slot)) return -1;
  writeName(slots_.change(slot).data.data() + kPatchNameOffset, name);
  saveAndNotify();
  return 0;
}

std::string CorvaDat::getName(int slot) const {
  if (!isPresent(slot)) return {};
  return readName(slots_[slot].data.data() + kPatchNameOffset);
}

int CorvaDat::getPatch(int slot, uint8_t* destination) const {
  if (!isPresent(slot)) return 0;
  return slots_[slot].copyTo(destination);
}

int CorvaDat::setPatch(int slot, const uint8_t* source, int length) {
  // Nothing is saved when the fill is refused. Otherwise the result is the length the slot now
  // holds, which is 0 for a slot that was emptied.
  if (!fillSlot(slot, source, length)) return 0;
  saveAndNotify();
  return slots_[slot].length;
}

bool CorvaDat::fillSlot(int slot, const uint8_t* source, int length) {
  if (!isValidSlot(slot) || length > capacity_) return false;
  // A null source or a length <= 0 empties the slot, as the header states.
  slots_.assign(slot, source, length);
  return true;
}

bool CorvaDat::moveSelection(int target, const SlotSelection& selection) {
  // `blockMoveMapping` may refuse the move; then the slots are neither changed nor saved.
  const auto mapping = blockMoveMapping(target, selection);
  if (!mapping) return false;
  remap(*mapping);
  saveAndNotify();
  return true;
}

void CorvaDat::swapSelection(int target, const SlotSelection& selection) {
  // An empty selection changes nothing and saves nothing.
  if (selection.empty()) return;
  remap(fileSwapMapping(target, selection));
  saveAndNotify();
}

int CorvaDat::save() {
  if (path_.empty()) return kNoPath;
  // The last problem is cleared before each attempt, so `saveProblem_` only ever describes this
  // write.
  saveProblem_.clear();
  return writeSingleBankFile(*this, path_, &saveProblem_, changeNote()) ? kSaved : kSaveFailed;
}

bool CorvaDat::reload(std::string* reason) {
  if (path_.empty()) return true;
  // Reads into a fresh bank of the same capacity, so a failed read leaves these slots untouched. A
  // bank with no path has nothing to reload and counts as done.
  CorvaDat fresh(capacity_);
  if (!readSingleBankFile(fresh, path_, reason)) return false;
  swapSlots(fresh);
  return true;
}

int CorvaDat::load(const std::string& path, std::string* reason) {
  clear();
  // On failure the bank stays cleared and loses its path, so no later save can overwrite the
  // unreadable file.
  path_ = readSingleBankFile(*this, path, reason) ? path : std::string();
  return path_.empty() ? -1 : 0;
}

void CorvaDat::clear() {
  slots_.clear();
}

void CorvaDat::remap(const SlotMapping& mapping) {
  // Never-filled slots hold nothing to rearrange.
  if (!slots_.allocated()) return;
  auto& slots = slots_.change();
  // `mapping[i]` names the slot that slot `i` takes its record from. All sources are read from
  // this copy of the old layout, so earlier assignments cannot feed later ones. Example:
  // `mapping[0] = 1` and `mapping[1] = 0` swap the first two slots.
  const auto before = std::make_unique<SlotArray<PatchSlot>::Slots>(slots);
  for (int i = 0; i < kSlotCount; ++i)
    if (mapping[i] != i) slots[i] = (*before)[mapping[i]];
}

int CorvaDat::countPresent() const {
  int count = 0;
  for (int i = 0; i < kSlotCount; ++i) count += slots_[i].present != 0 ? 1 : 0;
  return count;
}

// `firstEmpty` is set only when an empty slot is found; when all are present it is left as it was.
bool CorvaDat::allPresent(int& firstEmpty) const {
  for (int i = 0; i < kSlotCount; ++i) {
    if (slots_[i].present == 0) {
      firstEmpty = i;
      return false;
    }
  }
  return true;
}

}  // namespace corvantide

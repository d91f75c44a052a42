// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A single bank file: 128 single patch slots tied to one file path. Every
// change rewrites the whole file. The slots take memory once one is filled.

#include <string>

#include "manager/data/BankDatBase.h"
#include "manager/data/SlotArray.h"
#include "manager/data/SlotMapping.h"

namespace corvantide {

class CorvaDat : public BankDatBase {
 public:
  // `capacity` is the most bytes a slot takes; the part banks of multi data
  // use kMultiPartCapacity. Longer data is refused, never cut.
  explicit CorvaDat(int capacity = kPatchCapacity);

  DataInfo getDataInfo() const override;
  int setField22(const SlotSelection& selection, uint16_t value) override;
  int setName(int slot, const std::string& name) override;
  std::string getName(int slot) const override;
  int getPatch(int slot, uint8_t* destination) const override;
  // A null source or a length <= 0 empties the slot. A length above the
  // capacity is refused: the slot stays as it was and the result is 0.
  int setPatch(int slot, const uint8_t* source, int length) override;
  bool moveSelection(int target, const SlotSelection& selection) override;
  void swapSelection(int target, const SlotSelection& selection) override;
  int save() override;

  // Clears all slots, takes the path and reads the bank file there (nothing
  // there: an empty bank). 0; -1 with the reason when a file there cannot be
  // read as a bank file: the bank is then empty and has no path, so nothing
  // is ever saved over that file.
  int load(const std::string& path, std::string* reason = nullptr);
  // Reads the file at its path again in place of the slots; false with the
  // reason (the slots stay as they were) when it cannot be read.
  bool reload(std::string* reason);
  // Takes the path without reading the file (a bank that replaces it whole).
  void bindTo(const std::string& path) { path_ = path; }
  void clear();
  const std::string& getFilePath() const { return path_; }
  int capacity() const { return capacity_; }

  bool isPresent(int slot) const { return isValidSlot(slot) && slots_[slot].present != 0; }
  const PatchSlot& slotAt(int slot) const { return slots_[slot]; }
  // Stores a record without saving or notifying (the file readers). A length
  // above the capacity is refused (false); a length <= 0 empties the slot.
  bool fillSlot(int slot, const uint8_t* source, int length);
  // Takes the other bank's slots without saving or notifying (a copy of the
  // data for another thread to read): shared until either bank changes.
  void copySlotsFrom(const CorvaDat& other) { slots_.shareFrom(other.slots_); }
  // Rearranges the slots without saving (moves and swaps, and the part banks
  // of multi data).
  void remap(const SlotMapping& mapping);
  // Takes the other bank's slots (the path stays).
  void swapSlots(CorvaDat& other) { slots_.swap(other.slots_); }
  // Whether a slot was ever filled since the last clear (memory is taken).
  bool holdsSlotMemory() const { return slots_.allocated(); }

  // The number of present slots (the clipboard's size).
  int countPresent() const;
  // True when all 128 slots are present; otherwise `firstEmpty` is set.
  bool allPresent(int& firstEmpty) const;

 private:
  SlotArray<PatchSlot> slots_;
  int capacity_;
  std::string path_;
};

}  // namespace corvantide

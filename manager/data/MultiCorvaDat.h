// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A multi bank file: 128 multi records with an upper and a lower part bank.

#include <string>
#include <vector>

#include "manager/data/CorvaDat.h"
#include "manager/data/SlotArray.h"

namespace corvantide {

class MultiCorvaDat : public BankDatBase {
 public:
  MultiCorvaDat();

  DataInfo getDataInfo() const override;
  int setName(int slot, const std::string& name) override;
  std::string getName(int slot) const override;
  bool moveSelection(int target, const SlotSelection& selection) override;
  void swapSelection(int target, const SlotSelection& selection) override;
  // Like setPatch on the multi slots: a length above 128 is refused (result 0).
  int setMultiRecord(int slot, const uint8_t* source, int length) override;
  int getMultiRecord(int slot, uint8_t* destination) const override;
  int getMultiPatch(int slot, MultiPatchRecord& record) const override;
  // Stores all three parts; lengths of 0 empty them (a delete). A record with
  // a length beyond its room is refused whole.
  int setMultiPatch(int slot, const MultiPatchRecord& record) override;
  int save() override;

  // As CorvaDat::load, for a multi bank file.
  int load(const std::string& path, std::string* reason = nullptr);
  // As CorvaDat::reload.
  bool reload(std::string* reason);
  // As CorvaDat::bindTo and CorvaDat::swapSlots.
  void bindTo(const std::string& path) { path_ = path; }
  void swapSlots(MultiCorvaDat& other);
  // Empties the multi slots and both part banks.
  void clear();
  // Takes the other bank's multis and parts without saving or notifying.
  void copySlotsFrom(const MultiCorvaDat& other) {
    slots_.shareFrom(other.slots_);
    upper_.copySlotsFrom(other.upper_);
    lower_.copySlotsFrom(other.lower_);
  }
  const std::string& getFilePath() const { return path_; }

  // Renames the multi and its upper and lower part at once; `names` holds
  // exactly the multi, upper and lower name. 0, or -1 when refused.
  int renameWithParts(int slot, const std::vector<std::string>& names);
  std::string getUpperName(int slot) const { return upper_.getName(slot); }
  std::string getLowerName(int slot) const { return lower_.getName(slot); }

  CorvaDat& upperBank() { return upper_; }
  CorvaDat& lowerBank() { return lower_; }
  const CorvaDat& upperBank() const { return upper_; }
  const CorvaDat& lowerBank() const { return lower_; }
  bool isRecordPresent(int slot) const { return isValidSlot(slot) && slots_[slot].present != 0; }
  const MultiSlot& slotAt(int slot) const { return slots_[slot]; }
  // Stores a multi record without saving or notifying (the file readers).
  bool fillRecord(int slot, const uint8_t* source, int length);

  // The number of multis whose three parts are all there.
  int countFilled() const;

 private:
  void remap(const SlotMapping& mapping);

  SlotArray<MultiSlot> slots_;
  CorvaDat upper_{kMultiPartCapacity};
  CorvaDat lower_{kMultiPartCapacity};
  std::string path_;
};

}  // namespace corvantide

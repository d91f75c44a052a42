// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One multi bank of the unit: per slot the cached upper and lower part and the
// multi record of one multi.

#include <array>
#include <memory>

#include "manager/data/UnitBankBase.h"

namespace corvantide {

class MultiCorvaBank : public UnitBankBase {
 public:
  MultiCorvaBank(int bankIndex, UnitRequests& requests);

  DataInfo getDataInfo() const override;
  std::string getName(int slot) const override;
  // Stores a multi record in the cache, marks the slot present and notifies.
  // A length above 128 is refused.
  int setMultiRecord(int slot, const uint8_t* source, int length) override;
  // The swap on the unit, followed by a re-read of the bank.
  void swapSelection(int target, const SlotSelection& selection) override;

  std::string getUpperName(int slot) const;
  std::string getLowerName(int slot) const;
  // Renames the multi with its parts on the unit; exactly three names (multi,
  // upper, lower) and a slot below 128, otherwise -1.
  int renameWithParts(int slot, const std::vector<std::string>& names);

  int namesBankCode() const override { return getBankIndex() | kMultiNamesFlag; }
  void clearCache() override;
  // The code picks what the names are: the bank index the multi names, index
  // + 8 the upper names, index + 13 the lower names. Only the multi names notify.
  void applyUnitNames(int bankCode, const std::vector<std::string>& names) override;
  void applyUnitName(int bankCode, int slot, const std::string& name) override;
  // Only notifies, when the index matches.
  void applyUnitPatch(int bankCode, int slot, const uint8_t* data, int length) override;

 protected:
  uint8_t* nameField(int slot) override;

 private:
  // The name field that `bankCode` names, or null for a code of another bank.
  uint8_t* fieldForCode(int bankCode, int slot);

  struct Cache {
    std::array<PatchSlot, kSlotCount> upper;
    std::array<PatchSlot, kSlotCount> lower;
    std::array<MultiSlot, kSlotCount> multi;
  };
  std::unique_ptr<Cache> cache_;
};

}  // namespace corvantide

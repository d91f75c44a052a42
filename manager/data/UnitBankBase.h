// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the single and multi banks of the unit share: the bank index, the
// request interface, and the mirror operations that the transfer engine calls
// when the unit has confirmed a change. Each mirror first compares the bank
// code it is given with the bank's own index and does nothing on a mismatch.

#include <string>
#include <vector>

#include "manager/data/BankDatBase.h"
#include "manager/data/SlotMapping.h"

namespace corvantide {

class UnitRequests;

// Bank codes of a multi bank m: m | 0x80 for its names, m + 8 and m + 13 for
// the upper and lower part banks.
inline constexpr int kMultiNamesFlag = 0x80;
inline constexpr int kUpperPartOffset = 8;
inline constexpr int kLowerPartOffset = 13;

class UnitBankBase : public BankDatBase {
 public:
  UnitBankBase(int bankIndex, UnitRequests& requests) : bankIndex_(bankIndex), requests_(requests) {}

  int getBankIndex() const { return bankIndex_; }
  // The code under which the unit knows this bank's names (insert, swap, copy, rename).
  virtual int namesBankCode() const = 0;
  // Forgets every cached name and patch (before a new read of the bank).
  virtual void clearCache() = 0;

  // Operations 14 to 19.
  virtual void applyUnitNames(int bankCode, const std::vector<std::string>& names) = 0;
  virtual void applyUnitName(int bankCode, int slot, const std::string& name) = 0;
  virtual void applyUnitPatch(int bankCode, int slot, const uint8_t* data, int length) = 0;
  // Copies the non-empty names of the selected slots of `source` into slots
  // start, start+1, ...
  void copyNamesFrom(const BankDatBase& source, int bankCode, int start, const SlotSelection& selection);
  // The confirmed insert: the selected names move as a block in front of `target`.
  void applyUnitMove(int bankCode, int target, const SlotSelection& selection);
  // The confirmed swap: the i-th selected name exchanged with that of slot target+i.
  void applyUnitSwap(int bankCode, int target, const SlotSelection& selection);

  bool moveSelection(int target, const SlotSelection& selection) override;
  void swapSelection(int target, const SlotSelection& selection) override;
  int setName(int slot, const std::string& name) override;

 protected:
  UnitRequests& requests() const { return requests_; }
  // The 16 bytes of the name that the mirrors move (the multi name for a multi bank).
  virtual uint8_t* nameField(int slot) = 0;

 private:
  void remapNames(const SlotMapping& mapping);

  int bankIndex_;
  UnitRequests& requests_;
};

}  // namespace corvantide

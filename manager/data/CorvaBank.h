// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One single bank of the unit as far as the manager has read it: the names are
// kept up to date, patch bytes are there only where a patch was received.

#include <array>
#include <memory>

#include "manager/data/UnitBankBase.h"

namespace corvantide {

class CorvaBank : public UnitBankBase {
 public:
  CorvaBank(int bankIndex, UnitRequests& requests);

  DataInfo getDataInfo() const override;
  std::string getName(int slot) const override;
  // The cached bytes, without saving or notifying.
  int getPatch(int slot, uint8_t* destination) const override;
  int setPatch(int slot, const uint8_t* source, int length) override;

  int namesBankCode() const override { return getBankIndex(); }
  void clearCache() override;
  void applyUnitNames(int bankCode, const std::vector<std::string>& names) override;
  void applyUnitName(int bankCode, int slot, const std::string& name) override;
  // Copies the bytes over the slot's bytes; length and present flag stay.
  // Data longer than a slot is refused.
  void applyUnitPatch(int bankCode, int slot, const uint8_t* data, int length) override;

 protected:
  uint8_t* nameField(int slot) override;

 private:
  std::unique_ptr<std::array<PatchSlot, kSlotCount>> slots_;
};

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What find, duplicates and compare need of a bank: per slot whether it is
// filled, its name, and a fingerprint of its sound (the record's bytes
// without the name bytes, so a renamed copy has the same fingerprint). For a
// multi the multi record and both parts count, all without their names.

#include <array>
#include <cstdint>
#include <string>

#include "manager/data/PatchData.h"

namespace corvantide {

class CorvaDat;
class MultiCorvaDat;

struct SlotPrint {
  bool filled = false;
  std::string name;
  uint64_t sound = 0;  // 0 when not known (a unit bank's names only)
};

struct BankPrint {
  std::string label;  // the file's path, or the unit bank's name ("A", "M2")
  bool multi = false;
  std::array<SlotPrint, kSlotCount> slots;
};

// The fingerprint of a record without the 16 name bytes at `nameOffset`.
uint64_t soundPrint(const uint8_t* data, int length, int nameOffset, uint64_t seed = 0);

BankPrint printOf(const CorvaDat& bank, std::string label);
BankPrint printOf(const MultiCorvaDat& bank, std::string label);

}  // namespace corvantide

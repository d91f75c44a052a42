// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Searches over bank prints (BankPrint.h) and over the name index's table
// (NameTable.h): slots by name, slots with the same sound, and what changed
// between two versions of a bank.

#include <string>
#include <vector>

#include "manager/data/BankPrint.h"

namespace corvantide {

class NameTable;

struct SlotRef {
  std::string location;  // the bank's label
  int slot = 0;
  std::string name;
};

// Every filled slot whose name contains `text` (NamePattern.h), bank by bank.
std::vector<SlotRef> findByName(const std::vector<const BankPrint*>& banks, const std::string& text);
std::vector<SlotRef> findByName(const NameTable& banks, const std::string& text);

struct DuplicateGroups {
  // Slots whose sounds are the same apart from their names.
  std::vector<std::vector<SlotRef>> sameSound;
  // Slots with the same name (letters in any case) and different sounds.
  std::vector<std::vector<SlotRef>> sameName;
};

// Singles are compared with singles and multis with multis; slots whose
// sound is not known (0) take no part.
DuplicateGroups findDuplicates(const std::vector<const BankPrint*>& banks);
// The other slots with the sound of `location`/`slot` (none when unknown).
std::vector<SlotRef> otherCopies(const std::vector<const BankPrint*>& banks, const std::string& location,
                                 int slot);
std::vector<SlotRef> otherCopies(const NameTable& banks, const std::string& location, int slot);

enum class SlotChange { Added, Removed, Renamed, Changed };
const char* slotChangeName(SlotChange change);  // "added", "removed", "renamed", "changed"

struct SlotDifference {
  std::string bank;
  int slot = 0;
  SlotChange change = SlotChange::Changed;
  std::string before;  // the name in the first bank ("" when added)
  std::string after;   // the name in the second ("" when removed)
};

// What changed from `before` to `after`, slot by slot. A slot whose sound is
// not known on either side counts as changed only when its name changed.
std::vector<SlotDifference> compareBanks(const BankPrint& before, const BankPrint& after,
                                         const std::string& bank);

}  // namespace corvantide

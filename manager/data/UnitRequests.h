// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the bank data asks of the transfer engine. The unit's banks are never
// changed here: a unit bank or an editing operation asks for a sequence of
// requests, and the engine changes the cached banks through their apply...
// operations when the unit answers. The transfer engine implements this; the
// data it is given may be destroyed while its requests wait (they do not
// reach it then).

#include <string>
#include <vector>

#include "manager/data/SlotSelection.h"

namespace corvantide {

class BankDatBase;
class CorvaDat;
class MultiCorvaDat;
class UnitBankBase;
class CorvaBank;
class MultiCorvaBank;

class UnitRequests {
 public:
  virtual ~UnitRequests() = default;

  // Read a bank's names (a multi bank: upper, lower and multi names) into the target.
  virtual void openUnitBank(int bank, CorvaBank& target) = 0;
  virtual void openUnitMultiBank(int multiBank, MultiCorvaBank& target) = 0;

  // Fetch the selected slots into `destination` from `firstSlot` on.
  virtual void readPatches(int bank, const SlotSelection& selection, CorvaDat& destination,
                           int firstSlot) = 0;
  virtual void readMultis(int multiBank, const SlotSelection& selection, MultiCorvaDat& destination,
                          int firstSlot) = 0;

  // Send the selected slots of `source` that hold data to the unit from
  // `firstSlot` on, storing them in flash afterwards when burnAfterWrite().
  virtual void writePatches(const CorvaDat& source, const SlotSelection& selection, int bank, int firstSlot,
                            CorvaBank* target) = 0;
  virtual void writeMultis(const MultiCorvaDat& source, const SlotSelection& selection, int multiBank,
                           int firstSlot, MultiCorvaBank* target) = 0;
  // As above, walking the selection again and again until `count` slots are covered.
  virtual void writePatchesCycling(const CorvaDat& source, const SlotSelection& selection, int count,
                                   int bank, int firstSlot, CorvaBank* target) = 0;
  virtual void writeMultisCycling(const MultiCorvaDat& source, const SlotSelection& selection, int count,
                                  int multiBank, int firstSlot, MultiCorvaBank* target) = 0;

  // Rename one slot; `bankCode` is the bank (single) or the multi bank | 0x80.
  virtual void renameOnUnit(int bankCode, int slot, const std::string& name, UnitBankBase& target) = 0;
  // Rename a multi with its parts; `names` holds the multi, upper and lower name.
  virtual void renameMultiOnUnit(int multiBank, int slot, const std::vector<std::string>& names,
                                 MultiCorvaBank& target) = 0;
  virtual void moveOnUnit(int bankCode, int position, const SlotSelection& selection,
                          UnitBankBase& target) = 0;
  virtual void swapOnUnit(int bankCode, int position, const SlotSelection& selection,
                          UnitBankBase& target) = 0;
  virtual void copyOnUnit(UnitBankBase& source, const SlotSelection& selection, UnitBankBase& destination,
                          int destinationSlot) = 0;

  // On (the default): a write ends by storing what it sent in flash. Read
  // when a write is asked for.
  void setBurnAfterWrite(bool burn) { burnAfterWrite_ = burn; }
  bool burnAfterWrite() const { return burnAfterWrite_; }

 private:
  bool burnAfterWrite_ = true;
};

}  // namespace corvantide

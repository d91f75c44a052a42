// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/manager/UnitPrints.h"

#include <memory>
#include <ostream>

#include "cli/manager/UnitBankArg.h"
#include "cli/manager/UnitConnection.h"
#include "manager/data/BankDatManager.h"
#include "manager/data/UnitRequests.h"

namespace corvantide::cli {
namespace {

// The eight single banks come first, then the five multi banks on a Grande only, so both readers
// list banks in that order.
std::vector<UnitBankArg> unitBanks(const UnitConnection& unit) {
  std::vector<UnitBankArg> banks;
  for (int b = 0; b < 8; ++b) banks.push_back({false, b});
  if (unit.isGrande())
    for (int m = 0; m < 5; ++m) banks.push_back({true, m});
  return banks;
}

}  // namespace

std::optional<std::vector<BankPrint>> readUnitNames(UnitConnection& unit, CliStreams& io) {
  std::vector<BankPrint> prints;
  // Messages from the manager go to the error stream; the third argument is left empty.
  BankDatManager manager(&unit.requests(), [&](const juce::String& text) { io.err << text << "\n"; }, {});
  for (const auto& bank : unitBanks(unit)) {
    // Each bank is opened, read and released before the next is opened; a negative entry means the
    // open failed.
    const int entry =
        bank.multi ? manager.openMultiUnitBank(bank.index) : manager.openSingleUnitBank(bank.index);
    const bool read = entry >= 0 && unit.waitUntilIdle();
    if (!read) {
      // An entry that opened but whose read did not finish (the unit was lost) is still released
      // before returning.
      if (entry >= 0) manager.release(entry);
      io.err << "could not read the names of bank " << unitBankName(bank) << "\n";
      return std::nullopt;
    }
    BankPrint print;
    print.label = unitBankName(bank);
    print.multi = bank.multi;
    for (int slot = 0; slot < kSlotCount; ++slot) {
      const auto name = manager.getData(entry)->getName(slot);
      // Only slots with a non-empty name are filled in, and the others keep their defaults.
      if (!name.empty()) print.slots[slot] = {true, name, 0};
    }
    manager.release(entry);
    prints.push_back(std::move(print));
  }
  return prints;
}

std::optional<std::vector<BankPrint>> readUnitBanks(UnitConnection& unit, CliStreams& io) {
  const auto all = SlotSelection::range(0, kSlotCount);
  const auto banks = unitBanks(unit);
  std::vector<std::unique_ptr<CorvaDat>> singles;
  std::vector<std::unique_ptr<MultiCorvaDat>> multis;
  // All reads are queued first and then run as one transfer, so the whole unit has one progress
  // bar and one point to cancel.
  for (const auto& bank : banks) {
    if (bank.multi) {
      // Each block sits behind a unique_ptr, so the references handed to the requests stay valid
      // while the vectors grow.
      multis.push_back(std::make_unique<MultiCorvaDat>());
      unit.requests().readMultis(bank.index, all, *multis.back(), 0);
    } else {
      singles.push_back(std::make_unique<CorvaDat>());
      unit.requests().readPatches(bank.index, all, *singles.back(), 0);
    }
  }
  io.err << "reading every bank of the unit\n";
  if (!unit.runTransfer()) return std::nullopt;
  std::vector<BankPrint> prints;
  size_t single = 0, multi = 0;
  // Two counters walk singles and multis in the order the banks queued them, which pairs each bank
  // with its own data.
  for (const auto& bank : banks)
    prints.push_back(bank.multi ? printOf(*multis[multi++], unitBankName(bank))
                                : printOf(*singles[single++], unitBankName(bank)));
  return prints;
}

}  // namespace corvantide::cli

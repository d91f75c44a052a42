// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/manager/InfoCommands.h"

#include <ostream>

#include "cli/manager/JsonText.h"
#include "cli/manager/UnitBankArg.h"
#include "cli/manager/UnitConnection.h"
#include "manager/connection/FirmwareVersion.h"
#include "manager/data/BankDatManager.h"

namespace corvantide::cli {

int runInfoCommand(const Args& arguments, CliStreams& io) {
  // A copy, because takeFlag and takeConnectionOptions remove what they consume; whatever is left
  // over is an error.
  Args args = arguments;
  ConnectionOptions options;
  std::string error;
  const bool json = takeFlag(args, "--json");
  if (!takeConnectionOptions(args, options, error) || !args.empty()) {
    // An empty error means the options parsed but arguments were left over.
    io.err << (error.empty() ? "unexpected arguments" : error) << "\nusage:\n" << kInfoUsage;
    return kExitUsage;
  }
  UnitConnection unit(io);
  if (!unit.connect(options)) return kExitFailed;
  // The firmware text is formatted from the version together with the edition, after connect has
  // read both.
  const juce::String firmware = formatFirmwareVersion(unit.firmwareVersion(), unit.edition());
  if (json) {
    io.out << "{\"edition\": " << unit.edition() << ", \"firmware\": " << jsonString(firmware)
           << ", \"banks\": " << jsonStringArray(unit.bankNames()) << "}\n";
    return kExitOk;
  }
  io.out << "edition   " << unit.edition() << "\nfirmware  " << firmware << "\n";
  for (const auto& name : unit.bankNames()) io.out << "bank      " << name << "\n";
  return kExitOk;
}

int runNamesCommand(const Args& arguments, CliStreams& io) {
  Args args = arguments;
  ConnectionOptions options;
  std::string error;
  const bool json = takeFlag(args, "--json");
  // Exactly one positional argument, the BANK, must remain once the flags and connection options
  // are taken.
  if (!takeConnectionOptions(args, options, error) || args.size() != 1) {
    io.err << (error.empty() ? "names needs one BANK" : error) << "\nusage:\n" << kNamesUsage;
    return kExitUsage;
  }
  const auto bank = parseUnitBank(args[0]);
  if (!bank) {
    io.err << "BANK must be A-H or M1-M5: " << args[0] << "\n";
    return kExitUsage;
  }
  UnitConnection unit(io);
  if (!unit.connect(options)) return kExitFailed;
  // The edition is known only after connecting, so a multi bank on a non-Grande unit is refused
  // here, not while parsing.
  if (bank->multi && !unit.isGrande()) {
    io.err << "multi banks are only on a Grande (edition 3); this unit is edition " << unit.edition() << "\n";
    return kExitFailed;
  }
  io.err << "reading the names of bank " << args[0] << "\n";
  // The manager's messages go to the error stream, one per line.
  BankDatManager manager(&unit.requests(), [&](const juce::String& text) { io.err << text << "\n"; }, {});
  // The open gives a manager entry index; a negative value means the bank could not be opened.
  const int entry =
      bank->multi ? manager.openMultiUnitBank(bank->index) : manager.openSingleUnitBank(bank->index);
  // The names are read only after the unit reports idle; a negative entry skips the wait.
  const bool read = entry >= 0 && unit.waitUntilIdle();
  if (!read) {
    // Only a valid entry is released; on success the entry is released after the names are copied
    // out.
    if (entry >= 0) manager.release(entry);
    io.err << "could not read bank " << args[0] << "\n";
    return kExitFailed;
  }
  std::vector<std::string> names;
  for (int slot = 0; slot < kSlotCount; ++slot) names.push_back(manager.getData(entry)->getName(slot));
  manager.release(entry);
  if (json) {
    io.out << "{\"bank\": " << jsonString(args[0]) << ", \"names\": " << jsonStringArray(names) << "}\n";
    return kExitOk;
  }
  // Slots are numbered from 0, as the other commands take them.
  for (size_t slot = 0; slot < names.size(); ++slot) io.out << slot << "\t" << names[slot] << "\n";
  return kExitOk;
}

}  // namespace corvantide::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `pull` and `push`: a whole unit bank into a bank file and back.
#include <filesystem>

#include "cli/manager/ManagerCli.h"
#include "cli/manager/UnitBankArg.h"

namespace corvantide::cli {

inline constexpr const char* kPullUsage =
    "  pull BANK FILE [CONNECTION]           copy a unit bank into a bank file (.corva, .corvamulti for "
    "M1-M5)\n";
inline constexpr const char* kPushUsage =
    "  push FILE BANK [--no-burn] [CONNECTION]\n"
    "                                        copy a bank file into a unit bank and store it in flash\n"
    "  (CONNECTION: --virtual EDITION[:options] for a simulated unit, --port NAME for a MIDI port;\n"
    "   without either the last MIDI port whose name contains CORVANTIDE;\n"
    "   --trace FILE records the unit's messages)\n";

int runPullCommand(const Args& args, CliStreams& io);

class UnitConnection;
// The commands' work on a connected unit (also timed by the benchmark):
// an exit code, with the reason of a failure printed.
int pullBank(UnitConnection& unit, const UnitBankArg& bank, const std::filesystem::path& file,
             CliStreams& io);
int pushBank(UnitConnection& unit, const std::filesystem::path& file, const UnitBankArg& bank, bool burn,
             CliStreams& io);
int runPushCommand(const Args& args, CliStreams& io);

}  // namespace corvantide::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `find`, `dupes` and `diff`: searching the bank files under the patch folder
// (through the name index) and a unit's banks, and comparing banks.
#include "cli/manager/ManagerCli.h"

namespace corvantide::cli {

inline constexpr const char* kFindUsage =
    "  find TEXT [CONNECTION] [--folder DIR] [--json]\n"
    "                                        slots whose name contains TEXT (* and ? as wildcards)\n";
inline constexpr const char* kDupesUsage =
    "  dupes [CONNECTION] [--folder DIR] [--json]\n"
    "                                        slots with the same sound, and same names with other sounds\n";
inline constexpr const char* kDiffUsage =
    "  diff A B [CONNECTION] [--json]        what changed from A to B: bank files, backups or unit\n";

int runFindCommand(const Args& args, CliStreams& io);
int runDupesCommand(const Args& args, CliStreams& io);
int runDiffCommand(const Args& args, CliStreams& io);

}  // namespace corvantide::cli

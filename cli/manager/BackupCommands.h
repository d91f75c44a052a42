// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `backup` and `restore`: the whole unit into one backup file and back.
#include "cli/manager/ManagerCli.h"

namespace corvantide::cli {

inline constexpr const char* kBackupUsage =
    "  backup FILE [CONNECTION]              back up every bank, favourite and tuning table of the unit\n"
    "                                        (.corvabackup; .corvagrdbackup for a Grande)\n";
inline constexpr const char* kRestoreUsage =
    "  restore FILE [--yes] [CONNECTION]     replace every bank of the unit with a backup (asks first\n"
    "                                        unless --yes); Ctrl+C cancels a backup or a restore\n";

int runBackupCommand(const Args& args, CliStreams& io);
int runRestoreCommand(const Args& args, CliStreams& io);

}  // namespace corvantide::cli

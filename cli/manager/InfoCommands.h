// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `info` and `names`: what the unit says about itself and its banks.
#include "cli/manager/ManagerCli.h"

namespace corvantide::cli {

inline constexpr const char* kInfoUsage =
    "  info [CONNECTION] [--json]            the unit's edition, firmware version and bank names\n";
inline constexpr const char* kNamesUsage =
    "  names BANK [CONNECTION] [--json]      the 128 names of a unit bank (A-H, M1-M5 on a Grande)\n";

int runInfoCommand(const Args& args, CliStreams& io);
int runNamesCommand(const Args& args, CliStreams& io);

}  // namespace corvantide::cli

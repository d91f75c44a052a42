// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `ports`: the MIDI inputs and outputs the manager sees.
#include "cli/manager/ManagerCli.h"

namespace corvantide::cli {

inline constexpr const char* kPortsUsage =
    "  ports [--virtual EDITION[:options]] [--json]\n"
    "                                        list the MIDI inputs and outputs\n";

int runPortsCommand(const Args& args, CliStreams& io);

}  // namespace corvantide::cli

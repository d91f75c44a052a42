// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `bank`: list and edit bank files (.corva, .corvamulti) through the same
// editing operations as the manager's browsers.

#include "cli/manager/ManagerCli.h"

namespace corvantide::cli {

// Printed after every bank usage error, and by the command table for "bank --help".
inline constexpr const char* kBankUsage =
    "  bank ls FILE [--json]                 list the filled slots\n"
    "  bank new FILE                         create an empty bank (.corva or .corvamulti)\n"
    "  bank rename FILE SLOT NAME            rename a patch or multi\n"
    "  bank move FILE TARGET SLOTS [--after] insert SLOTS in front of (after) TARGET\n"
    "  bank swap FILE TARGET SLOTS           swap SLOTS with the slots from TARGET on\n"
    "  bank copy SRC SLOTS DST TARGET        copy SLOTS of SRC into DST from TARGET on\n"
    "  bank delete FILE SLOTS                empty SLOTS\n"
    "  bank history FILE [--json]            list the kept versions of a bank file\n"
    "  bank undo FILE                        restore the version before the last change\n"
    "  bank revert FILE N                    restore version N\n"
    "  (SLOT and TARGET are 0-127; SLOTS is a list such as 3-4,7)\n";

// Takes the arguments that follow "bank", with the subcommand first.
int runBankCommand(const Args& args, CliStreams& io);

}  // namespace corvantide::cli

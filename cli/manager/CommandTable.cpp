// SPDX-License-Identifier: GPL-3.0-or-later
#include <ostream>

#include "cli/manager/BackupCommands.h"
#include "cli/manager/BankCommands.h"
#include "cli/manager/InfoCommands.h"
#include "cli/manager/LibraryCommands.h"
#include "cli/manager/ManagerCli.h"
#include "cli/manager/PortsCommand.h"
#include "cli/manager/TransferCommands.h"
#include "program/ProgramOptions.h"

namespace corvantide::cli {

// The order of this list is the order of the usage text. Names are matched exactly against the
// first argument.
const std::vector<CommandGroup>& commandGroups() {
  static const std::vector<CommandGroup> groups = {
      {"bank", kBankUsage, runBankCommand},       {"ports", kPortsUsage, runPortsCommand},
      {"info", kInfoUsage, runInfoCommand},       {"names", kNamesUsage, runNamesCommand},
      {"backup", kBackupUsage, runBackupCommand}, {"restore", kRestoreUsage, runRestoreCommand},
      {"pull", kPullUsage, runPullCommand},       {"push", kPushUsage, runPushCommand},
      {"find", kFindUsage, runFindCommand},       {"dupes", kDupesUsage, runDupesCommand},
      {"diff", kDiffUsage, runDiffCommand},
  };
  return groups;
}

namespace {

void printUsage(std::ostream& out) {
  out << "usage: corvantide-manager-cli COMMAND ...\n";
  for (const auto& group : commandGroups()) out << group.usage;
  out << "  --help                                this text\n"
         "  --version                             the program's name and version\n";
}

}  // namespace

// --version is answered first. With no arguments the usage goes to standard error with kExitUsage.
// An explicit help request prints it to standard output with kExitOk.
int runManagerCli(const Args& args, CliStreams& io) {
  if (!args.empty() && AnswerVersionOption("corvantide-manager-cli", args[0], io.out)) return kExitOk;
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    printUsage(args.empty() ? io.err : io.out);
    return args.empty() ? kExitUsage : kExitOk;
  }
  for (const auto& group : commandGroups()) {
    // The first group whose name matches takes the command. If no group matches, the loop falls
    // through to "unknown command".
    if (args[0] != group.name) continue;
    // Answered here, so that no command takes "--help" for a file or a bank
    // (backup --help would back the unit up into a file of that name).
    if (args.size() > 1 && (args[1] == "--help" || args[1] == "-h")) {
      io.out << "usage:\n" << group.usage;
      return kExitOk;
    }
    // The group's name is stripped before its handler runs.
    return group.run(Args(args.begin() + 1, args.end()), io);
  }
  io.err << "unknown command: " << args[0] << "\n";
  printUsage(io.err);
  return kExitUsage;
}

}  // namespace corvantide::cli

// SPDX-License-Identifier: GPL-3.0-or-later
// corvantide-flash: the updater without a window.
#include <algorithm>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/flash/Subcommand.h"
#include "program/ProgramOptions.h"

namespace corvantide::cli {
namespace {

void printOverview(std::ostream& out) {
  out << "usage: corvantide-flash COMMAND [ARGUMENTS]\n\ncommands:\n";
  for (const Subcommand* command : Subcommands()) {
    out << "  " << command->name << std::string(10 - std::min<size_t>(command->name.size(), 9), ' ')
        << command->summary << "\n";
  }
  out << "\nRun 'corvantide-flash COMMAND --help' for the arguments of a command,\n"
         "'corvantide-flash --version' for the version.\n";
}

int run(const std::vector<std::string>& args) {
  if (args.empty()) {
    printOverview(std::cerr);
    return kExitUsage;
  }
  if (AnswerVersionOption("corvantide-flash", args[0], std::cout)) return kExitOk;
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    printOverview(std::cout);
    return kExitOk;
  }
  for (const Subcommand* command : Subcommands()) {
    if (command->name != args[0]) continue;
    Arguments rest(std::vector<std::string>(args.begin() + 1, args.end()));
    if (rest.takeFlag("--help") || rest.takeFlag("-h")) {
      std::cout << command->usage;
      return kExitOk;
    }
    return command->run(rest, std::cout, std::cerr);
  }
  std::cerr << "corvantide-flash: unknown command '" << args[0] << "'\n";
  printOverview(std::cerr);
  return kExitUsage;
}

}  // namespace
}  // namespace corvantide::cli

int main(int argc, char** argv) {
#ifdef SIGPIPE
  // A reader that goes away (flash ... | head -3) must not stop an update
  // that is writing flash: output to it is dropped and the run goes on to
  // its own exit status.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  return corvantide::cli::run(std::vector<std::string>(argv + 1, argv + argc));
}

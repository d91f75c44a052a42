// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The subcommands of corvantide-flash. Each lives in its own file and defines
// one Subcommand object; Subcommands.cpp lists them. The dispatcher answers
// "--help" for every one of them from its usage text.
#include <ostream>
#include <span>
#include <string_view>

#include "launch/Arguments.h"

namespace corvantide::cli {

enum ExitCode : int {
  kExitOk = 0,
  kExitUsage = 1,     // bad command line, or input the command refuses
  kExitRejected = 2,  // the package was read and rejected
};

struct Subcommand {
  std::string_view name;
  std::string_view summary;  // one line for the program's overview
  std::string_view usage;    // the full help text
  int (*run)(Arguments& args, std::ostream& out, std::ostream& err);
};

// One per file; Subcommands.cpp lists them in the order the overview shows.
extern const Subcommand kInspectCommand;
extern const Subcommand kShowCommand;
extern const Subcommand kPackCommand;
extern const Subcommand kFlashCommand;
extern const Subcommand kListCommand;

std::span<const Subcommand* const> Subcommands();

// Prints "corvantide-flash COMMAND: MESSAGE" and a pointer to the help, and
// gives kExitUsage.
int UsageError(std::ostream& err, std::string_view command, std::string_view message);

}  // namespace corvantide::cli

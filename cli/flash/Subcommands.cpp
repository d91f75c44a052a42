// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>

#include "cli/flash/Subcommand.h"

namespace corvantide::cli {

std::span<const Subcommand* const> Subcommands() {
  // The order of this array is the order the overview shows; a new command needs its object added
  // here and the array's size raised.
  static const std::array<const Subcommand*, 5> all = {&kInspectCommand, &kShowCommand, &kPackCommand,
                                                       &kFlashCommand, &kListCommand};
  return all;
}

int UsageError(std::ostream& err, std::string_view command, std::string_view message) {
  err << "corvantide-flash " << command << ": " << message << "\n"
      << "Try 'corvantide-flash " << command << " --help'.\n";
  return kExitUsage;
}

}  // namespace corvantide::cli

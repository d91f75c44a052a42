// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// corvantide-manager-cli: a table of command groups ("bank", ...), each in its
// own file, each taking the arguments after its name.

#include <iosfwd>
#include <string>
#include <vector>

namespace corvantide {
class FactoryDigests;
}

namespace corvantide::cli {

using Args = std::vector<std::string>;

// Exit codes of every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // refused, or the data could not be read or written
inline constexpr int kExitUsage = 2;

struct CliStreams {
  std::ostream& out;
  std::ostream& err;
  // The factory banks' digests; null: the table beside the program.
  const FactoryDigests* factoryDigests = nullptr;
};

struct CommandGroup {
  const char* name;
  const char* usage;  // one or more lines, shown by --help
  int (*run)(const Args& args, CliStreams& io);
};

const std::vector<CommandGroup>& commandGroups();

// Runs one command line (without the program name); returns the exit code.
int runManagerCli(const Args& args, CliStreams& io);

}  // namespace corvantide::cli

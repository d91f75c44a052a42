// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/WindowCommandLine.h"

namespace corvantide {

WindowCommandLine ReadWindowCommandLine(const std::vector<std::string>& args) {
  WindowCommandLine line;
  Arguments arguments(args);
  // When --help is found, -h is not looked for, since the line returns right away either way.
  line.help = arguments.takeFlag("--help") || arguments.takeFlag("-h");
  // Help wins: no further option or positional is checked, so a bad line with --help still shows
  // the usage.
  if (line.help) return line;
  // Simulation options are taken before the positionals so that their values are not read as
  // PACKAGE.
  if (!line.simulation.take(arguments, line.error)) return line;
  const std::vector<std::string> positionals = arguments.takePositionals();
  if (!arguments.ok()) {
    line.error = arguments.error();
  } else if (positionals.size() > 1) {
    line.error = "expects at most one PACKAGE";
  } else if (positionals.size() == 1) {
    line.package = positionals.front();
  }
  return line;
}

// The description is inserted as given, followed by one newline before the option lines.
std::string WindowUsage(std::string_view program, std::string_view description) {
  std::string usage =
      "usage: " + std::string(program) + " [--simulate EDITION[:options]] [--dump-flash DIR] [PACKAGE]\n\n";
  usage += description;
  usage += "\n";
  usage += kUnitSimulationHelp;
  usage += "  -h, --help        show this text\n";
  usage += "  --version         show the program's name and version\n";
  return usage;
}

}  // namespace corvantide

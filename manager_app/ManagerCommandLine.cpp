// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager_app/ManagerCommandLine.h"

#include <algorithm>

#include "sim/midi/VirtualOptions.h"

namespace corvantide {

// args is taken by copy, so removing the options does not touch the caller's list.
ManagerCommandLine readManagerCommandLine(std::vector<std::string> args) {
  ManagerCommandLine line;
  // --help anywhere wins before any other check, even when the rest of the line is wrong.
  if (std::any_of(args.begin(), args.end(), [](const auto& a) { return a == "--help" || a == "-h"; })) {
    line.help = true;
    return line;
  }
  if (!takeConnectionOptions(args, line.connection, line.error)) return line;
  // What is left after the connection options is either a file or an error. Anything starting with
  // '-', including "--version" and a lone "-", is unknown here. The loop stops at the first one,
  // keeping the files already collected.
  for (const auto& arg : args) {
    if (!arg.empty() && arg.front() == '-') {
      line.error = "unknown argument: " + arg;
      return line;
    }
    line.files.push_back(arg);
  }
  // A simulated unit that cannot be made is said before any window opens.
  sim::VirtualOptions unit;
  if (!line.connection.unitOptions.empty() &&
      !sim::ParseVirtualOptions(line.connection.unitOptions, unit, line.error))
    line.error = "--virtual: " + line.error;
  return line;
}

// The options listed here are the ones readManagerCommandLine and takeConnectionOptions accept,
// plus --version, which main answers before this code runs.
const char* managerUsage() {
  return "usage: corvantide-manager [--virtual EDITION[:options] | --port NAME] [--trace FILE] [FILE...]\n"
         "\n"
         "The Corvantide patch librarian: banks of the unit and bank files side by side,\n"
         "backup and restore of the whole unit.\n"
         "\n"
         "  --virtual EDITION[:options]  a simulated unit's ports beside the system's, for trying\n"
         "                               every command without a unit: FS, CP, WD or GR, with\n"
         "                               options such as latency=1,bandwidth=1000000; state=DIR keeps\n"
         "                               the unit's memory in DIR from one run to the next\n"
         "  --port NAME                  the MIDI ports of that name are the unit's (a remembered or\n"
         "                               automatic choice otherwise)\n"
         "  --trace FILE                 records every system-exclusive message on the unit's ports\n"
         "  FILE...                      bank files to show (one outside the patch folder is offered\n"
         "                               for import) or a backup to restore\n"
         "  -h, --help                   shows this text and ends\n"
         "  --version                    shows the program's name and version and ends\n";
}

}  // namespace corvantide

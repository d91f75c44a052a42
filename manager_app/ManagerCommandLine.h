// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What corvantide-manager takes from its command line:
//   corvantide-manager [--virtual EDITION[:options] | --port NAME] [--trace FILE] [FILE...]
// and --help. The connection options are the command-line tool's, read by
// the same code. The program's main answers --help and --version in the
// first place before JUCE starts (program/JuceProgramMain.h); --help
// anywhere else is answered here.
#include <string>
#include <vector>

#include "manager_app/ConnectionOptions.h"

namespace corvantide {

struct ManagerCommandLine {
  bool help = false;
  std::string error;  // a usage error: the program says it and ends
  ConnectionOptions connection;
  // Bank, multi bank and backup files to open, as the desktop gives them.
  std::vector<std::string> files;
};

ManagerCommandLine readManagerCommandLine(std::vector<std::string> args);

// The text --help prints.
const char* managerUsage();

}  // namespace corvantide

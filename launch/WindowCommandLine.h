// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the two update windows take from their command line:
//   PROGRAM [--simulate EDITION[:options]] [--dump-flash DIR] [PACKAGE]
// and --help. PACKAGE goes through the window's select-file flow from the
// chosen file on, so a desktop's "Open with" reaches the window.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launch/UnitSimulation.h"

namespace corvantide {

struct WindowCommandLine {
  bool help = false;
  std::string error;  // a usage error: the program says it and ends
  std::optional<std::string> package;
  UnitSimulation simulation;
};

WindowCommandLine ReadWindowCommandLine(const std::vector<std::string>& args);

// The usage text: its first line, the description, the options.
std::string WindowUsage(std::string_view program, std::string_view description);

}  // namespace corvantide

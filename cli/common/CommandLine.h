// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's arguments as UTF-8 text, for the programs that keep their
// text in UTF-8 (JUCE strings). Windows hands main() its arguments in the
// ANSI code page, which cannot hold every file name: there they come from
// the UTF-16 command line instead, and the console shows UTF-8 output.
#include <string>
#include <vector>

namespace corvantide::cli {

// Without the program's name.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

}  // namespace corvantide::cli

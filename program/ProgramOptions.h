// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options every program answers the same way: --version with its name
// and the project's version, and (for the windowed programs, whose help is
// a fixed text) --help.
#include <ostream>
#include <string>
#include <string_view>

namespace corvantide {

// The project's version, such as "2.1.0": what every program shows as its own.
std::string_view ProjectVersion();

// "corvantide-flash 2.1.0" for the program name "corvantide-flash".
std::string VersionLine(std::string_view program);

// When the first word of the arguments is "--version", prints VersionLine
// and a line break to out and returns true.
bool AnswerVersionOption(std::string_view program, std::string_view arguments, std::ostream& out);

// AnswerVersionOption, and when the first word is "--help" or "-h", prints
// the usage text to out and returns true.
bool AnswerHelpOrVersion(std::string_view program, std::string_view usage, std::string_view arguments,
                         std::ostream& out);

}  // namespace corvantide

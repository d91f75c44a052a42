// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/ProgramOptions.h"

namespace corvantide {
namespace {

// Takes the first blank-separated word of the argument string. It answers --help or -h with the
// usage text, otherwise --version with the version line. Any other word prints nothing and returns
// false.
std::string_view FirstWord(std::string_view arguments) {
  const auto start = arguments.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  // Without a later blank, find_first_of returns npos and substr takes the rest: "  --version x"
  // gives "--version".
  return arguments.substr(start, arguments.find_first_of(" \t", start) - start);
}

}  // namespace

std::string_view ProjectVersion() {
  return CORVANTIDE_VERSION;
}

std::string VersionLine(std::string_view program) {
  return std::string(program) + " " + std::string(ProjectVersion());
}

bool AnswerVersionOption(std::string_view program, std::string_view arguments, std::ostream& out) {
  if (FirstWord(arguments) != "--version") return false;
  out << VersionLine(program) << "\n";
  return true;
}

bool AnswerHelpOrVersion(std::string_view program, std::string_view usage, std::string_view arguments,
                         std::ostream& out) {
  const auto word = FirstWord(arguments);
  // Only the first word counts: "--verbose --help" answers nothing.
  if (word != "--help" && word != "-h") return AnswerVersionOption(program, arguments, out);
  out << usage;
  return true;
}

}  // namespace corvantide

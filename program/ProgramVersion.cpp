/*
 * Builds the version line from the build's CORVANTIDE_VERSION value, and prints it when the first
 * word of a program's arguments is exactly --version; any other first word, or blank arguments,
 * print nothing.
 */
#include "program/ProgramVersion.h"

namespace corvantide {

std::string_view ProjectVersion() {
  return CORVANTIDE_VERSION;
}

std::string VersionLine(std::string_view program) {
  return std::string(program) + " " + std::string(ProjectVersion());
}

bool AnswerVersionOption(std::string_view program, std::string_view arguments, std::ostream& out) {
  const auto start = arguments.find_first_not_of(" \t");
  if (start == std::string_view::npos) return false;
  // With no space or tab after the word, find_first_of gives npos and substr takes the rest of the
  // arguments.
  const auto word = arguments.substr(start, arguments.find_first_of(" \t", start) - start);
  if (word != "--version") return false;
  out << VersionLine(program) << "\n";
  return true;
}

}  // namespace corvantide

#pragma once
// Every program answers --version with its name and the project's version.
#include <ostream>
#include <string>
#include <string_view>

namespace corvantide {

// The project's version, such as "0.1.0".
std::string_view ProjectVersion();

// "corvantide-flash 0.1.0" for the program name "corvantide-flash".
std::string VersionLine(std::string_view program);

// When the first word of the arguments is "--version" (a command-line
// program passes its first argument, a windowed one its whole command line),
// prints VersionLine and a line break to out and returns true.
bool AnswerVersionOption(std::string_view program, std::string_view arguments, std::ostream& out);

}  // namespace corvantide

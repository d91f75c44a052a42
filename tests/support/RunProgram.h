#pragma once
// Runs a program as a user would from a shell, on Linux and on Windows:
// standard input empty, output and errors captured.
#include <string>
#include <vector>

namespace corvantide::testkit {

struct ProgramRun {
  int status = -1;  // the exit status; -1 when it could not be run or was killed
  std::string out;  // line ends as written on Linux ("\r\n" becomes "\n" on Windows)
  std::string err;
};

enum class Errors { Apart, IntoOutput };

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      Errors errors = Errors::Apart);

}  // namespace corvantide::testkit

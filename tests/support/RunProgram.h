// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a program as a user would from a shell, on Linux and on Windows:
// standard input empty, output and errors captured.
#include <string>
#include <vector>

namespace corvantide::testkit {

struct ProgramRun {
  int status = -1;  // the exit status; -1 when it could not be run, 124 when it ran out of time
  std::string out;  // line ends as written on Linux ("\r\n" becomes "\n" on Windows)
  std::string err;
};

enum class Errors { Apart, IntoOutput };

// A program still running after timeoutMs (0: no limit) is ended.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      Errors errors = Errors::Apart, int timeoutMs = 0);

}  // namespace corvantide::testkit

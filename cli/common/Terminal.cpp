// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/common/Terminal.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace corvantide::cli {

bool IsTerminal(StandardStream stream) {
#ifdef _WIN32
  // Maps the stream to its standard handle id.
  const DWORD id = stream == StandardStream::In    ? STD_INPUT_HANDLE
                   : stream == StandardStream::Out ? STD_OUTPUT_HANDLE
                                                   : STD_ERROR_HANDLE;
  DWORD mode = 0;
  // GetConsoleMode succeeds only on a console handle, so pipes, files and the null device give
  // false.
  return GetConsoleMode(GetStdHandle(id), &mode) != 0;
#else
  const int fd = stream == StandardStream::In    ? STDIN_FILENO
                 : stream == StandardStream::Out ? STDOUT_FILENO
                                                 : STDERR_FILENO;
  // Nonzero only for a terminal device.
  return ::isatty(fd) != 0;
#endif
}

}  // namespace corvantide::cli

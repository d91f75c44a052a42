// SPDX-License-Identifier: GPL-3.0-or-later
#include <iostream>

#include "cli/common/CommandLine.h"
#include "cli/manager/ManagerCli.h"
#include "files/TemporaryFiles.h"

int main(int argc, char** argv) {
  // A temporary file being written (or a lock file held) when the program is
  // stopped goes with it.
  corvantide::removeTemporaryFilesOnSignals();
  corvantide::cli::CliStreams io{std::cout, std::cerr};
  return corvantide::cli::runManagerCli(corvantide::cli::Utf8Arguments(argc, argv), io);
}

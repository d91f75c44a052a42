// SPDX-License-Identifier: GPL-3.0-or-later
#include <iostream>

#include "cli/common/CommandLine.h"
#include "cli/manager/ManagerCli.h"
#include "files/TemporaryFiles.h"
#include "manager/data/BankHistory.h"

int main(int argc, char** argv) {
  // A temporary file being written (or a lock file held) when the program is
  // stopped goes with it.
  corvantide::removeTemporaryFilesOnSignals();
  // Every change to a bank file keeps the file's previous version.
  corvantide::BankHistory history(corvantide::BankHistory::defaultFolder(), {},
                                  [](const std::string& problem) { std::cerr << problem << "\n"; });
  corvantide::installBankHistory(&history);
  corvantide::cli::CliStreams io{std::cout, std::cerr};
  const int code = corvantide::cli::runManagerCli(corvantide::cli::Utf8Arguments(argc, argv), io);
  corvantide::installBankHistory(nullptr);
  return code;
}

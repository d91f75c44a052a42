#include <iostream>

#include "cli/common/CommandLine.h"
#include "cli/manager/ManagerCli.h"

int main(int argc, char** argv) {
  corvantide::cli::CliStreams io{std::cout, std::cerr};
  return corvantide::cli::runManagerCli(corvantide::cli::Utf8Arguments(argc, argv), io);
}

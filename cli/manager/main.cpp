#include <iostream>

#include "cli/manager/ManagerCli.h"

int main(int argc, char** argv) {
  corvantide::cli::CliStreams io{std::cout, std::cerr};
  return corvantide::cli::runManagerCli(corvantide::cli::Args(argv + 1, argv + argc), io);
}

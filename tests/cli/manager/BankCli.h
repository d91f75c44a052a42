// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bank commands of corvantide-manager-cli run in-process on files of a
// scratch folder of their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/manager/ManagerCli.h"
#include "manager/data/BankArchive.h"
#include "manager/data/FactoryDigests.h"
#include "tests/manager/data/TestPatches.h"

namespace corvantide::cli {

using Strings = std::vector<std::string>;

struct Result {
  int code;
  std::string out;
  std::string err;
};

class BankCli : public testing::Test {
 protected:
  testkit::ScratchFolder scratch;
  FactoryDigests factory;

  Result run(const Args& args) {
    std::ostringstream out, err;
    CliStreams io{out, err, &factory};
    const int code = runManagerCli(args, io);
    return {code, out.str(), err.str()};
  }

  // A path in the scratch folder, the name taken byte for byte.
  std::string path(const std::string& name) const {
    return (std::filesystem::path(scratch.folder().getFullPathName().toStdString()) / name).string();
  }
  std::string singleFile(const std::string& name, int count) {
    CorvaDat bank;
    testkit::fillNumbered(bank, count);
    writeSingleBankFile(bank, path(name));
    return path(name);
  }
  Strings names(const std::string& path, int count) {
    CorvaDat bank;
    bank.load(path);
    return testkit::namesOf(bank, count);
  }
};

}  // namespace corvantide::cli

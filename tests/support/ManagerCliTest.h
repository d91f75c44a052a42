// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A test of corvantide-manager-cli run in-process, with a scratch folder of
// its own: tests run in parallel processes, so the folder takes a unique name.
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/manager/ManagerCli.h"
#include "manager/data/FactoryDigests.h"

namespace corvantide::testkit {

struct Outcome {
  int exit;
  std::string out;
  std::string err;
};

class ManagerCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                 .getChildFile("corvantide-cli-" + juce::Uuid().toString());
    ASSERT_TRUE(folder.createDirectory());
  }
  void TearDown() override { folder.deleteRecursively(); }

  Outcome run(std::vector<std::string> args) {
    std::ostringstream out, err;
    cli::CliStreams io{out, err, &factory};
    const int exit = cli::runManagerCli(args, io);
    return {exit, out.str(), err.str()};
  }
  std::string path(const char* name) const {
    return folder.getChildFile(name).getFullPathName().toStdString();
  }

  juce::File folder;
  FactoryDigests factory;  // no factory banks unless a test names some
};

}  // namespace corvantide::testkit

// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own options: --version, and --help after any command, which
// shows that command's usage and runs nothing (so no command takes "--help"
// for a file or a bank).
#include <gtest/gtest.h>

#include <sstream>

#include "cli/manager/ManagerCli.h"
#include "tests/manager/data/TestPatches.h"

namespace corvantide::cli {
namespace {

struct Result {
  int code;
  std::string out;
  std::string err;
};

Result run(const Args& args) {
  std::ostringstream out, err;
  CliStreams io{out, err};
  const int code = runManagerCli(args, io);
  return {code, out.str(), err.str()};
}

TEST(CommandTable, VersionNamesTheProgramAndTheProjectVersion) {
  const auto result = run({"--version"});
  EXPECT_EQ(result.code, kExitOk);
  EXPECT_EQ(result.out, std::string("corvantide-manager-cli ") + CORVANTIDE_EXPECTED_VERSION + "\n");
}

TEST(CommandTable, EveryCommandAnswersHelpWithItsUsageAndRunsNothing) {
  testkit::ScratchFolder scratch;
  const auto here = juce::File::getCurrentWorkingDirectory();
  scratch.folder().setAsCurrentWorkingDirectory();
  for (const auto& group : commandGroups()) {
    for (const char* help : {"--help", "-h"}) {
      const auto result = run({group.name, help, "A"});
      EXPECT_EQ(result.code, kExitOk) << group.name << " " << help;
      EXPECT_EQ(result.out, std::string("usage:\n") + group.usage) << group.name;
      EXPECT_EQ(result.err, "") << group.name;
    }
  }
  here.setAsCurrentWorkingDirectory();
  EXPECT_EQ(scratch.folder().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 0);
}

}  // namespace
}  // namespace corvantide::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/WindowCommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "launch/JoinedText.h"

namespace corvantide {
namespace {

namespace fs = std::filesystem;

// One command line and what reading it must give; error is a substring to find, empty meaning no
// error, and simulated tells whether a simulated unit was made.
struct LineCase {
  std::vector<std::string> args;
  bool help;
  std::string error;  // a part of it
  std::optional<std::string> package;
  bool simulated;
};

// Lets googletest print a case as its arguments separated by spaces when it fails.
void PrintTo(const LineCase& c, std::ostream* os) {
  for (const std::string& arg : c.args) *os << arg << " ";
}

class WindowCommandLineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(WindowCommandLineCases, Read) {
  const LineCase& c = GetParam();
  const WindowCommandLine line = ReadWindowCommandLine(c.args);
  EXPECT_EQ(line.help, c.help);
  if (c.error.empty()) {
    EXPECT_EQ(line.error, "");
  } else {
    // Only a part of the message is matched, so its surrounding wording may change without
    // breaking the case.
    EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
  }
  EXPECT_EQ(line.package, c.package);
  // A simulation counts as present only when it holds a unit.
  EXPECT_EQ(line.simulation.unit() != nullptr, c.simulated);
}

// The cases show that "--" ends the options even before a dashed name, that --help wins over an
// unknown option, that --simulate takes its value either after "=" or as the next argument, and
// that an error leaves no package set.
INSTANTIATE_TEST_SUITE_P(
    Arguments, WindowCommandLineCases,
    ::testing::Values(
        LineCase{{}, false, "", std::nullopt, false}, LineCase{{"fw.dat"}, false, "", "fw.dat", false},
        LineCase{{"--simulate", "CP:sub=gd32", "fw.dat"}, false, "", "fw.dat", true},
        LineCase{{"--simulate=GR", "--dump-flash", "out"}, false, "", std::nullopt, true},
        LineCase{{"--", "--odd name.dat"}, false, "", "--odd name.dat", false},
        LineCase{{"--help", "--bogus"}, true, "", std::nullopt, false},
        LineCase{{"-h"}, true, "", std::nullopt, false},
        LineCase{
            {"--dump-flash", "out", "fw.dat"}, false, "--dump-flash needs --simulate", std::nullopt, false},
        LineCase{{"--simulate", "XX", "fw.dat"}, false, "XX", std::nullopt, false},
        LineCase{{"--simulate"}, false, "--simulate needs a value", std::nullopt, false},
        LineCase{{"--bogus", "fw.dat"}, false, "unknown option --bogus", std::nullopt, false},
        LineCase{{"a.dat", "b.dat"}, false, "at most one PACKAGE", std::nullopt, false}));

TEST(UnitSimulation, DumpsTheFlashIntoThePreparedFolder) {
  const fs::path folder = fs::path(::testing::TempDir()) / "launch-dump";
  fs::remove_all(folder);
  fs::create_directories(folder);
  { std::ofstream(folder / "main-40020000.bin") << "left by an earlier run"; }

  Arguments args({"--simulate", "FS", "--dump-flash", folder.string()});
  UnitSimulation simulation;
  std::string error;
  // take, prepare and dump run in that order; prepare must remove the stale file before dump
  // writes anything.
  ASSERT_TRUE(simulation.take(args, error)) << error;
  ASSERT_TRUE(simulation.prepare(error)) << error;
  EXPECT_FALSE(fs::exists(folder / "main-40020000.bin"));
  ASSERT_TRUE(simulation.dump(error)) << error;

  // Without --simulate each step still succeeds and no unit is made, so callers can run them
  // unconditionally.
  UnitSimulation none;
  Arguments nothing({});
  ASSERT_TRUE(none.take(nothing, error));
  EXPECT_TRUE(none.prepare(error));
  EXPECT_TRUE(none.dump(error));
  EXPECT_EQ(none.unit(), nullptr);
  fs::remove_all(folder);
}

TEST(WindowUsage, NamesTheProgramAndBothOptions) {
  const std::string usage = WindowUsage("corvantide-updater", "Opens the window.\n");
  // rfind at position 0 returns 0 only when the usage text starts with this exact line.
  EXPECT_EQ(usage.rfind(
                "usage: corvantide-updater [--simulate EDITION[:options]] [--dump-flash DIR] [PACKAGE]\n", 0),
            0u);
  for (const char* part : {"Opens the window.", "--simulate UNIT", "--dump-flash DIR", "--help"}) {
    EXPECT_NE(usage.find(part), std::string::npos) << part;
  }
}

TEST(JoinText, JoinsLiteralsIntoOneConstant) {
  // Built at compile time, which the static_assert proves; the empty middle piece adds nothing, so
  // 2 + 0 + 3 gives 5 characters.
  static constexpr auto kJoined = JoinText("ab", "", "cde");
  static_assert(TextOf(kJoined) == "abcde");
  EXPECT_EQ(TextOf(kJoined).size(), 5u);
}

}  // namespace
}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
// --version and --help: which arguments ask for them, and what is printed.
#include <gtest/gtest.h>

#include <sstream>

#include "program/ProgramOptions.h"

namespace corvantide {
namespace {

// The usage text handed to AnswerHelpOrVersion; a help word must make it appear verbatim, with no
// version line and nothing added.
constexpr const char* kUsage = "usage: corvantide-updater [--help | --version]\n";

// CORVANTIDE_EXPECTED_VERSION comes from the test build. VersionLine is the program name, one
// space and the version, with no newline; the newline appears only in what the Answer functions
// print.
TEST(ProgramOptions, VersionIsTheProjectVersion) {
  EXPECT_EQ(ProjectVersion(), CORVANTIDE_EXPECTED_VERSION);
  EXPECT_EQ(VersionLine("corvantide-flash"), std::string("corvantide-flash ") + CORVANTIDE_EXPECTED_VERSION);
}

// Which output an argument string must produce: nothing, the version line, or the usage text.
enum class Answer { None, Version, Usage };

struct OptionCase {
  const char* arguments;
  Answer answer;
};

class Options : public testing::TestWithParam<OptionCase> {};

// A command-line program passes its first argument, a windowed one its
// whole command line: only the first word counts.
TEST_P(Options, AreAnsweredOnlyWhenTheFirstWordAsksForThem) {
  // Each case runs both functions on the same string. A Usage case must give false and empty
  // output from AnswerVersionOption, because that function answers only the version option.
  const auto& [arguments, answer] = GetParam();
  const std::string version = VersionLine("corvantide-updater") + "\n";

  std::ostringstream versionOnly;
  EXPECT_EQ(AnswerVersionOption("corvantide-updater", arguments, versionOnly), answer == Answer::Version);
  EXPECT_EQ(versionOnly.str(), answer == Answer::Version ? version : "");

  std::ostringstream both;
  EXPECT_EQ(AnswerHelpOrVersion("corvantide-updater", kUsage, arguments, both), answer != Answer::None);
  // For example, "-h" is a Usage case: both returns true and holds exactly kUsage, while
  // versionOnly stays empty.
  EXPECT_EQ(both.str(), answer == Answer::Version ? version : answer == Answer::Usage ? kUsage : "");
}

// Leading and trailing spaces or tabs are skipped and later words are ignored. Near-misses such as
// "--versions", "-version" and "--helpful" are not answered, and neither is an option that is not
// the first word.
INSTANTIATE_TEST_SUITE_P(
    Arguments, Options,
    testing::Values(OptionCase{"--version", Answer::Version}, OptionCase{"  --version  ", Answer::Version},
                    OptionCase{"--version --simulate FS", Answer::Version},
                    OptionCase{"--help", Answer::Usage}, OptionCase{"-h", Answer::Usage},
                    OptionCase{"\t--help package.dat", Answer::Usage}, OptionCase{"", Answer::None},
                    OptionCase{"--versions", Answer::None}, OptionCase{"-version", Answer::None},
                    OptionCase{"--helpful", Answer::None}, OptionCase{"package.dat --version", Answer::None},
                    OptionCase{"--simulate FS --help", Answer::None}));

}  // namespace
}  // namespace corvantide

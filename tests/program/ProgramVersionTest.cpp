// --version: which arguments ask for it, and the line it prints.
#include <gtest/gtest.h>

#include <sstream>

#include "program/ProgramVersion.h"

namespace corvantide {
namespace {

// VersionLine must join the program name and ProjectVersion with a single space.
TEST(ProgramVersion, IsTheProjectVersion) {
  EXPECT_EQ(ProjectVersion(), CORVANTIDE_EXPECTED_VERSION);
  EXPECT_EQ(VersionLine("corvantide-flash"), std::string("corvantide-flash ") + CORVANTIDE_EXPECTED_VERSION);
}

struct VersionCase {
  const char* arguments;
  bool answered;
};

class VersionOption : public testing::TestWithParam<VersionCase> {};

// A true answer must print the version line and exactly one newline; a false answer prints
// nothing.
TEST_P(VersionOption, AnswersOnlyWhenTheFirstWordAsksForIt) {
  std::ostringstream out;
  EXPECT_EQ(AnswerVersionOption("corvantide-updater", GetParam().arguments, out), GetParam().answered);
  EXPECT_EQ(out.str(), GetParam().answered ? VersionLine("corvantide-updater") + "\n" : "");
}

// "--help" is not answered here, since only the version option counts. "--simulate FS --version"
// fails because --version is not the first word.
INSTANTIATE_TEST_SUITE_P(Arguments, VersionOption,
                         testing::Values(VersionCase{"--version", true}, VersionCase{"  --version  ", true},
                                         VersionCase{"--version --simulate FS", true}, VersionCase{"", false},
                                         VersionCase{"--help", false}, VersionCase{"--versions", false},
                                         VersionCase{"-version", false},
                                         VersionCase{"package.dat --version", false},
                                         VersionCase{"--simulate FS --version", false}));

}  // namespace
}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
// The program itself, started as a user starts it: file names beyond ASCII
// reach the bank code intact (on Windows main() gets them in the ANSI code
// page; the program reads the UTF-16 command line instead).
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include "tests/support/RunProgram.h"

namespace corvantide {
namespace {

TEST(ManagerCliProgram, BankPathsBeyondAsciiReachTheBankCode) {
  const juce::File folder =
      juce::File::getSpecialLocation(juce::File::tempDirectory)
          .getChildFile(juce::String::fromUTF8("corvantide-\xC3\xA9t\xC3\xA9-\xE6\x98\x9F-") +
                        juce::Uuid().toString());
  ASSERT_TRUE(folder.createDirectory());
  const juce::File bank = folder.getChildFile(juce::String::fromUTF8("B\xC3\xA4nke.corva"));
  const std::string path = bank.getFullPathName().toStdString();

  const testkit::ProgramRun created = testkit::RunProgram(CORVANTIDE_MANAGER_CLI_EXE, {"bank", "new", path});
  EXPECT_EQ(created.status, 0) << created.err;
  EXPECT_TRUE(bank.existsAsFile());
  const testkit::ProgramRun listed = testkit::RunProgram(CORVANTIDE_MANAGER_CLI_EXE, {"bank", "ls", path});
  EXPECT_EQ(listed.status, 0) << listed.err;
  folder.deleteRecursively();
}

}  // namespace
}  // namespace corvantide

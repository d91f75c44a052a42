// SPDX-License-Identifier: GPL-3.0-or-later
// bank history|undo|revert, find, dupes and diff, run in-process on bank
// files of a scratch folder with a history and a name index of its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "files/PathNames.h"
#include "manager/data/BankHistory.h"
#include "tests/cli/manager/BankCli.h"

namespace corvantide::cli {
namespace {

using testing::HasSubstr;

// Adds a bank history to BankCli that lives in the scratch folder, so that history, undo and
// revert read and write only there.
class LibraryCli : public BankCli {
 protected:
  // XDG_STATE_HOME is pointed into the scratch folder, replacing any value from the environment
  // (flag 1), so the name index the commands keep by it also lands in the scratch folder.
  void SetUp() override {
    ::setenv("XDG_STATE_HOME", path("state").c_str(), 1);
    // The history is installed before any test body runs a command, so each edit the test makes is
    // recorded in it.
    installBankHistory(&history);
  }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so clearing the installed pointer
    // here leaves nothing pointing at history once it is gone.
    installBankHistory(nullptr);
    ::unsetenv("XDG_STATE_HOME");
  }
  // This member is built before SetUp sets the variable, so its folder is given as a full path
  // under the same state folder rather than read from the environment.
  BankHistory history{pathFromText(path("state/corvantide/history"))};
};

// Four edits make versions 1 to 4 (new, copy, rename, delete). Undo toggles the last change and
// revert N restores the bank as it stood before change N.
TEST_F(LibraryCli, HistoryListsEveryChangeAndUndoAndRevertRestoreIt) {
  const auto bank = path("lead.corva");
  ASSERT_EQ(run({"bank", "new", bank}).code, kExitOk);
  ASSERT_EQ(run({"bank", "copy", singleFile("src.corva", 4), "0-3", bank, "0"}).code, kExitOk);
  ASSERT_EQ(run({"bank", "rename", bank, "1", "Warm Pad"}).code, kExitOk);
  ASSERT_EQ(run({"bank", "delete", bank, "2-3"}).code, kExitOk);

  const auto listed = run({"bank", "history", bank});
  EXPECT_THAT(listed.out, HasSubstr("1  "));
  EXPECT_THAT(listed.out, HasSubstr("new empty bank\n"));
  EXPECT_THAT(listed.out, HasSubstr("copy 4 slots from src.corva\n"));
  EXPECT_THAT(listed.out, HasSubstr("4  "));
  EXPECT_THAT(listed.out, HasSubstr("delete 2 slots\n"));
  const auto json = run({"bank", "history", bank, "--json"});
  // JSON numbers versions from 1, so the rename is 3. Its text names slot 2 for the 0-based slot 1
  // given on the command line.
  EXPECT_THAT(json.out, HasSubstr("{\"number\": 3, \"time\": \""));
  EXPECT_THAT(json.out, HasSubstr("\"description\": \"rename slot 2 to Warm Pad\"}"));

  const auto undone = run({"bank", "undo", bank});
  EXPECT_EQ(undone.code, kExitOk) << undone.err;
  EXPECT_EQ(undone.err, "undo: delete 2 slots\n");
  EXPECT_EQ(names(bank, 4), (Strings{"p0", "Warm Pad", "p2", "p3"}));
  // A second undo redoes the same change instead of stepping further back.
  EXPECT_EQ(run({"bank", "undo", bank}).err, "redo: delete 2 slots\n");
  EXPECT_EQ(names(bank, 4), (Strings{"p0", "Warm Pad", "", ""}));

  // Reverting 3 drops the rename and everything after it, leaving the four names the copy brought.
  EXPECT_EQ(run({"bank", "revert", bank, "3"}).code, kExitOk);
  EXPECT_EQ(names(bank, 4), (Strings{"p0", "p1", "p2", "p3"}));
  // Version 0 is a usage error, while a number with no version (42) fails with a message naming
  // it.
  EXPECT_EQ(run({"bank", "revert", bank, "0"}).code, kExitUsage);
  EXPECT_THAT(run({"bank", "revert", bank, "42"}).err, HasSubstr("version 42 of"));
  EXPECT_THAT(run({"bank", "undo", path("none.corva")}).err, HasSubstr("no history is kept"));
}

TEST_F(LibraryCli, FindDupesAndDiffOverTheFolder) {
  std::filesystem::create_directories(path("Patch/User"));
  singleFile("Patch/a.corva", 3);
  singleFile("Patch/User/b.corva", 2);
  ASSERT_EQ(run({"bank", "rename", path("Patch/User/b.corva"), "1", "P1 copy"}).code, kExitOk);

  const auto found = run({"find", "p1", "--folder", path("Patch")});
  EXPECT_EQ(found.code, kExitOk) << found.err;
  // Matching ignores case ("p1" finds "P1 copy"). Each line is location, 0-based slot and name,
  // separated by tabs.
  EXPECT_EQ(found.out, path("Patch/User/b.corva") + "\t1\tP1 copy\n" + path("Patch/a.corva") + "\t1\tp1\n");
  EXPECT_THAT(
      run({"find", "p?", "--folder", path("Patch"), "--json"}).out,
      HasSubstr("{\"location\": \"" + path("Patch/User/b.corva") + "\", \"slot\": 0, \"name\": \"p0\"}"));
  // find with no search text is a usage error.
  EXPECT_EQ(run({"find", "--folder", path("Patch")}).code, kExitUsage);

  const auto dupes = run({"dupes", "--folder", path("Patch"), "--json"});
  EXPECT_THAT(dupes.out, HasSubstr("{\"location\": \"" + path("Patch/User/b.corva") +
                                   "\", \"slot\": 1, \"name\": \"P1 copy\"}"));
  // "P1 copy" is reported as a duplicate although its name differs from p1, and the same_name list
  // stays empty.
  EXPECT_THAT(dupes.out, HasSubstr("\"same_name\": []"));

  const auto diff = run({"diff", path("Patch/a.corva"), path("Patch/User/b.corva")});
  // Rows describe the second file against the first. b.corva has only two slots, so slot 2 shows
  // as removed, with an empty new name.
  EXPECT_EQ(diff.out, "b.corva\t1\trenamed\tp1\tP1 copy\nb.corva\t2\tremoved\tp2\t\n");
  EXPECT_EQ(run({"diff", path("Patch/a.corva"), path("missing.corvabackup")}).code, kExitFailed);
}

}  // namespace
}  // namespace corvantide::cli

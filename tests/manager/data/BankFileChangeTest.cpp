// SPDX-License-Identifier: GPL-3.0-or-later
// Every change of a bank file is made on what the file holds when it is
// made, under the file's lock: changes of other programs meanwhile survive,
// an edit of slots that changed meanwhile is refused, and a failed write
// leaves the bank showing what the file holds.
#include "manager/data/BankFileChange.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "manager/data/BankArchive.h"
#include "manager/data/BankDatManager.h"
#include "tests/manager/data/RecordingUnitRequests.h"
#include "tests/manager/data/TestPatches.h"

namespace corvantide {
namespace {

using Strings = std::vector<std::string>;
using testkit::namesOf;

class OnDisk : public testing::Test {
 protected:
  testkit::ScratchFolder scratch;
  testkit::RecordingUnitRequests unit;
  Strings status;
  Strings problems;
  BankDatManager manager{&unit, [this](const juce::String& text) { status.push_back(text.toStdString()); },
                         FactoryDigests()};
  std::string path = scratch.path("a.corva");
  int entry = -1;

  void SetUp() override {
    manager.setFileProblemReport(
        [this](const juce::String& text) { problems.push_back(text.toStdString()); });
    CorvaDat bank;
    for (int i = 0; i < 5; ++i) testkit::putPatch(bank, i, "p" + std::to_string(i));
    ASSERT_TRUE(writeSingleBankFile(bank, path));
    entry = manager.openSingleBankFile(path);
    ASSERT_GE(entry, 0);
  }

  // Another program's change: read, change, write.
  template <typename Change>
  void changeOutside(Change change) {
    CorvaDat bank;
    ASSERT_EQ(bank.load(path), 0);
    change(bank);
    ASSERT_TRUE(writeSingleBankFile(bank, path));
  }

  Strings onDisk(int count = 12) {
    CorvaDat bank;
    bank.load(path);
    return namesOf(bank, count);
  }
  Strings shown(int count = 12) { return namesOf(*manager.getData(entry), count); }
};

TEST_F(OnDisk, EveryEditKeepsWhatAnotherProgramChangedMeanwhile) {
  changeOutside([](CorvaDat& bank) {
    bank.setName(1, "CLI Renamed");
    testkit::putPatch(bank, 10, "copied");
  });
  const Strings expected{"p0", "CLI Renamed", "p2", "", "p4", "", "", "", "", "", "copied", ""};
  ASSERT_TRUE(manager.deletePatches(entry, SlotSelection::range(3, 4)));
  EXPECT_EQ(onDisk(), expected);
  EXPECT_EQ(shown(), expected);

  changeOutside([](CorvaDat& bank) { testkit::putPatch(bank, 60, "from B"); });
  ASSERT_TRUE(manager.renamePatch(entry, 0, "Warm Pad"));
  ASSERT_TRUE(manager.insertPatches(entry, 0, kPlaceBefore, SlotSelection::range(2, 3)));
  ASSERT_TRUE(manager.swapPatches(entry, 1, SlotSelection::range(2, 3)));
  CorvaDat check;
  check.load(path);
  EXPECT_EQ(check.getName(60), "from B");
  EXPECT_EQ(namesOf(check, 3), (Strings{"p2", "CLI Renamed", "Warm Pad"}));
  EXPECT_TRUE(status.empty());
  EXPECT_TRUE(problems.empty());
}

TEST_F(OnDisk, AnEditOfSlotsThatChangedMeanwhileIsRefusedAndTheNewContentShown) {
  changeOutside([](CorvaDat& bank) {
    bank.setPatch(2, nullptr, 0);
    bank.setName(3, "Theirs");
  });
  EXPECT_FALSE(manager.renamePatch(entry, 2, "Mine"));
  EXPECT_EQ(onDisk(5), (Strings{"p0", "p1", "", "Theirs", "p4"}));
  EXPECT_EQ(shown(5), onDisk(5));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("The bank file " + path +
                             " was changed by another program: rename slot 3 to Mine was not done"),
            std::string::npos)
      << problems[0];

  // Now shown, the new content is edited as usual.
  EXPECT_TRUE(manager.deletePatches(entry, SlotSelection::range(3, 4)));
  EXPECT_EQ(onDisk(5), (Strings{"p0", "p1", "", "", "p4"}));
}

TEST_F(OnDisk, AFailedWriteNamesFileAndReasonAndShowsWhatTheFileHolds) {
  // A folder where the temporary file goes makes the write fail, also for root.
  const auto temporary = std::filesystem::path(scratch.path(".a.corva.tmp-" + std::to_string(::getpid())));
  std::filesystem::create_directory(temporary);
  EXPECT_FALSE(manager.renamePatch(entry, 1, "Lost"));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("Saving the bank file failed: " + path + " (rename slot 2 to Lost): "),
            std::string::npos)
      << problems[0];
  EXPECT_EQ(shown(5), (Strings{"p0", "p1", "p2", "p3", "p4"}));
  EXPECT_EQ(onDisk(5), shown(5));
}

TEST_F(OnDisk, NewBanksAndUnreadableFiles) {
  // A damaged file is never edited; a new bank replaces it whole.
  juce::File(path).replaceWithText("not an archive");
  EXPECT_FALSE(manager.renamePatch(entry, 0, "Over"));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(juce::File(path).loadFileAsString(), "not an archive");
  std::string reason;
  ASSERT_TRUE(createEmptyBankFile(path, &reason)) << reason;
  EXPECT_EQ(onDisk(3), (Strings{"", "", ""}));
  EXPECT_FALSE(createEmptyBankFile(scratch.path("notes.txt"), &reason));
}

}  // namespace
}  // namespace corvantide

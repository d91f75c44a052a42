// SPDX-License-Identifier: GPL-3.0-or-later
// The patches a fetch brings into a bank file are stored at most every 250 ms
// and once at the end, each time on what the file holds then; a writing that
// fails is told.
#include <gtest/gtest.h>

#include <memory>

#include "manager/data/BankArchive.h"
#include "manager/data/BankFileChange.h"
#include "manager/data/EditMessages.h"
#include "manager/engine/FileFetchWrites.h"
#include "tests/manager/data/TestPatches.h"

namespace corvantide {
namespace {

using testkit::makePatch;

class FileFetchWritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(createEmptyBankFile(path));
    bank.bindTo(path);
  }
  // The patch for `slot` arrives at `ms`; the writing's problem, if any.
  FileFetchWrites::Failure arrive(int slot, int64_t ms) {
    now = ms;
    writes.add(bank, slot, [slot](BankDatBase& data) {
      const auto patch = makePatch("P" + std::to_string(slot));
      data.setPatch(slot, patch.data(), static_cast<int>(patch.size()));
      return true;
    });
    return writes.writeDue();
  }
  // The slots the file holds, of the first `count`.
  std::vector<int> filledInFile(int count = 8) {
    CorvaDat onDisk;
    EXPECT_TRUE(readSingleBankFile(onDisk, path));
    std::vector<int> filled;
    for (int slot = 0; slot < count; ++slot)
      if (onDisk.getPatch(slot, nullptr) > 0) filled.push_back(slot);
    return filled;
  }

  testkit::ScratchFolder scratch;
  std::string path = scratch.path("fetched.corva");
  CorvaDat bank;
  int64_t now = 1000;
  FileFetchWrites writes{[this] { return now; }};
};

TEST_F(FileFetchWritesTest, WritesAtMostEveryQuarterSecondAndOnceAtTheEndKeepingOtherChanges) {
  for (auto [slot, ms] : {std::pair{0, 1000}, {1, 1100}, {2, 1249}}) ASSERT_FALSE(arrive(slot, ms).failed());
  EXPECT_TRUE(filledInFile().empty());
  ASSERT_FALSE(arrive(3, 1250).failed());
  EXPECT_EQ(filledInFile(), (std::vector<int>{0, 1, 2, 3}));
  ASSERT_FALSE(arrive(4, 1300).failed());
  EXPECT_EQ(filledInFile(), (std::vector<int>{0, 1, 2, 3}));

  // Another program fills slot 6 meanwhile: the last writing keeps it.
  CorvaDat other;
  other.bindTo(path);
  const auto patch = makePatch("Other");
  ASSERT_TRUE(changeBankFile(other, {"other",
                                     {},
                                     [&](BankDatBase& data) {
                                       data.setPatch(6, patch.data(), static_cast<int>(patch.size()));
                                       return true;
                                     }})
                  .written());
  EXPECT_FALSE(writes.writeAll().failed());
  EXPECT_EQ(filledInFile(), (std::vector<int>{0, 1, 2, 3, 4, 6}));
  EXPECT_FALSE(writes.holdsAny());
}

TEST_F(FileFetchWritesTest, AFailedWritingNamesTheFileAndDataThatWentIsForgotten) {
  ASSERT_FALSE(arrive(0, 1000).failed());
  // The file cannot be read again: a folder stands in its place.
  ASSERT_TRUE(juce::File(path).deleteFile());
  ASSERT_TRUE(juce::File(path).createDirectory());
  ASSERT_FALSE(arrive(1, 1200).failed());
  const auto problem = arrive(2, 1300);
  EXPECT_TRUE(problem.message.contains("fetched.corva")) << problem.message;
  EXPECT_EQ(problem.data.get(), &bank);
  EXPECT_EQ(problem.slots, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(messages::notSaved(problem.slots), "Not saved: slots 1-3.");

  auto gone = std::make_unique<CorvaDat>();
  gone->bindTo(scratch.path("gone.corva"));
  writes.add(*gone, 0, [](BankDatBase&) { return true; });
  gone.reset();
  EXPECT_FALSE(writes.writeAll().failed());
}

TEST(NotSaved, NamesTheSlotsAsTheGridNumbersThemInRanges) {
  EXPECT_EQ(messages::notSaved({4}), "Not saved: slot 5.");
  EXPECT_EQ(messages::notSaved({9, 1, 2, 3, 7, 10, 2}), "Not saved: slots 2-4, 8, 10-11.");
  EXPECT_EQ(messages::notSaved({}), "");
}

}  // namespace
}  // namespace corvantide

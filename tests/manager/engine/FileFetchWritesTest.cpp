// SPDX-License-Identifier: GPL-3.0-or-later
// The patches a fetch brings into a bank file are stored at most every 250 ms
// and once at the end, each time on what the file holds then; a writing that
// fails is told.
#include <gtest/gtest.h>

#include <memory>

#include "manager/data/BankArchive.h"
#include "manager/data/BankFileChange.h"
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
  juce::String arrive(int slot, int64_t ms) {
    now = ms;
    writes.add(bank, [slot](BankDatBase& data) {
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
  for (auto [slot, ms] : {std::pair{0, 1000}, {1, 1100}, {2, 1249}}) ASSERT_TRUE(arrive(slot, ms).isEmpty());
  EXPECT_TRUE(filledInFile().empty());
  ASSERT_TRUE(arrive(3, 1250).isEmpty());
  EXPECT_EQ(filledInFile(), (std::vector<int>{0, 1, 2, 3}));
  ASSERT_TRUE(arrive(4, 1300).isEmpty());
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
  EXPECT_TRUE(writes.writeAll().isEmpty());
  EXPECT_EQ(filledInFile(), (std::vector<int>{0, 1, 2, 3, 4, 6}));
  EXPECT_FALSE(writes.holdsAny());
}

TEST_F(FileFetchWritesTest, AFailedWritingNamesTheFileAndDataThatWentIsForgotten) {
  ASSERT_TRUE(arrive(0, 1000).isEmpty());
  // The file cannot be read again: a folder stands in its place.
  ASSERT_TRUE(juce::File(path).deleteFile());
  ASSERT_TRUE(juce::File(path).createDirectory());
  const auto problem = arrive(1, 1300);
  EXPECT_TRUE(problem.contains("fetched.corva")) << problem;

  auto gone = std::make_unique<CorvaDat>();
  gone->bindTo(scratch.path("gone.corva"));
  writes.add(*gone, [](BankDatBase&) { return true; });
  gone.reset();
  EXPECT_TRUE(writes.writeAll().isEmpty());
}

}  // namespace
}  // namespace corvantide

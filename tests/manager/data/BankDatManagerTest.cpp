// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/BankDatManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "manager/data/BankArchive.h"
#include "manager/data/EditMessages.h"
#include "tests/manager/data/RecordingUnitRequests.h"
#include "tests/manager/data/TestPatches.h"

namespace corvantide {
namespace {

using Strings = std::vector<std::string>;
using testkit::namesOf;

// Records, in call order, the entry told of each change.
struct EntryLog : BankDatManager::Listener {
  std::vector<int> entries;
  void entryChanged(int entry, BankDatBase&) override { entries.push_back(entry); }
};

// Members are built in declaration order, so status exists before manager, whose status callback
// pushes each text into it through this.
class Manager : public testing::Test {
 protected:
  testkit::ScratchFolder scratch;
  testkit::RecordingUnitRequests unit;
  Strings status;
  BankDatManager manager{&unit, [this](const juce::String& text) { status.push_back(text.toStdString()); },
                         FactoryDigests()};

  // A single bank file with "p<i>" in each listed slot, opened in the manager.
  int openSingle(const std::string& name, const std::vector<int>& filled) {
    CorvaDat bank;
    for (int i : filled) testkit::putPatch(bank, i, "p" + std::to_string(i));
    writeSingleBankFile(bank, scratch.path(name));
    return manager.openSingleBankFile(scratch.path(name));
  }
  // Fills slots 0 to filledCount - 1.
  int openSingle(const std::string& name, int filledCount) {
    std::vector<int> filled;
    for (int i = 0; i < filledCount; ++i) filled.push_back(i);
    return openSingle(name, filled);
  }
  int openMulti(const std::string& name, int filledCount) {
    MultiCorvaDat bank;
    for (int i = 0; i < filledCount; ++i) testkit::putMulti(bank, i, "m" + std::to_string(i));
    writeMultiBankFile(bank, scratch.path(name));
    return manager.openMultiBankFile(scratch.path(name));
  }
  // Reads the file anew, so it shows what was saved, not what the manager holds.
  Strings namesOnDisk(const std::string& name, int count = 10) {
    CorvaDat bank;
    bank.load(scratch.path(name));
    return namesOf(bank, count);
  }
  // Names as held in the manager's entry, which need not have reached the disk.
  Strings names(int entry, int count = 10) { return namesOf(*manager.getData(entry), count); }
};

// ---- Entries -----------------------------------------------------------------

TEST_F(Manager, EntriesAreSharedCountedAndReleased) {
  // Opening the same path again returns the same entry and adds a user, giving a count of 2.
  const int a = openSingle("a.corva", 3);
  EXPECT_EQ(manager.openSingleBankFile(scratch.path("a.corva")), a);
  EXPECT_EQ(manager.getUserCount(a), 2);
  const int b = manager.openSingleUnitBank(3);
  EXPECT_NE(b, a);
  // Opening unit bank 3 again shares entry b, and still asks the unit to read it again.
  EXPECT_EQ(manager.openSingleUnitBank(3), b);
  // The comment marks both entries as taken, so a third kind of data gets -1; a different file is
  // refused the same way.
  EXPECT_EQ(manager.openMultiUnitBank(3), -1);  // both entries hold other data
  EXPECT_EQ(manager.openSingleBankFile(scratch.path("other.corva")), -1);

  // Opening a unit bank clears its cache and reads it again, also when shared.
  EXPECT_EQ(unit.calls, (Strings{"openUnitBank 3", "openUnitBank 3"}));
  // b has two users: the first release keeps the data, the second frees it.
  manager.release(b);
  EXPECT_NE(manager.getData(b), nullptr);
  manager.release(b);
  EXPECT_EQ(manager.getData(b), nullptr);
  manager.release(a);
  EXPECT_NE(manager.getData(a), nullptr);
  // Indices that name no entry are ignored.
  manager.release(-1);
  manager.release(2);
  // The entry freed by b's releases is taken again.
  EXPECT_EQ(manager.openMultiUnitBank(1), b);
}

TEST_F(Manager, UnitBanksNeedTheTransferEngine) {
  // Without the unit requests object there are no unit banks; the status callback may be empty.
  BankDatManager offline(nullptr, {}, FactoryDigests());
  EXPECT_EQ(offline.openSingleUnitBank(0), -1);
  EXPECT_EQ(offline.openMultiUnitBank(0), -1);
}

TEST_F(Manager, FactoryFlagDescribesTheMostRecentlyOpenedData) {
  CorvaDat bank;
  testkit::putPatch(bank, 0, "Factory");
  writeSingleBankFile(bank, scratch.path("factory.corva"));
  BankDatManager withTable(&unit, {},
                           FactoryDigests({FactoryDigests::digestOf(scratch.path("factory.corva"))}));
  withTable.openSingleBankFile(scratch.path("factory.corva"));
  EXPECT_TRUE(withTable.isFactoryData());
  withTable.openSingleUnitBank(0);
  // The flag follows the latest open, not an entry: entry 0 still holds the factory file.
  EXPECT_FALSE(withTable.isFactoryData());
  EXPECT_TRUE(withTable.getData(0)->getName(0) == "Factory");
}

// An edit of a bank file that cannot be read would replace it with an empty
// bank, and a copy from it would copy nothing: neither file opens.
TEST_F(Manager, ABankFileThatCannotBeReadIsNotOpened) {
  scratch.file("garbage.corva").replaceWithText("not an archive");
  scratch.file("garbage.corvamulti").replaceWithText("not an archive");
  EXPECT_EQ(manager.openSingleBankFile(scratch.path("garbage.corva")), -1);
  EXPECT_EQ(manager.openMultiBankFile(scratch.path("garbage.corvamulti")), -1);
  // Each refusal posts one message naming the path and the reason the archive could not be read.
  EXPECT_EQ(status, (Strings{messages::cannotReadBankFile(scratch.path("garbage.corva"),
                                                          "not a bank file (no whole archive)")
                                 .toStdString(),
                             messages::cannotReadBankFile(scratch.path("garbage.corvamulti"),
                                                          "not a bank file (no whole archive)")
                                 .toStdString()}));
  // Neither entry gained a user, and the file was left as it was.
  EXPECT_EQ(manager.getUserCount(0) + manager.getUserCount(1), 0);
  EXPECT_EQ(scratch.file("garbage.corva").loadFileAsString(), "not an archive");
}

TEST_F(Manager, AChangeIsReportedForTheEntriesShowingThatData) {
  EntryLog log;
  manager.addListener(&log);
  const int a = openSingle("a.corva", 3);
  const int b = openSingle("b.corva", 3);
  manager.renamePatch(a, 0, "Renamed");
  // Only the entry whose data changed is told; b stays out of the first change.
  EXPECT_EQ(log.entries, (std::vector<int>{a}));
  manager.deletePatches(b, SlotSelection::range(0, 1));
  EXPECT_EQ(log.entries, (std::vector<int>{a, b}));
}

// A browser's table model may stop listening, stop another, or release its
// entry while it is told; nobody is told about data that has gone.
TEST_F(Manager, ListenersMayLeaveOrReleaseTheEntryWhileTold) {
  struct Model : BankDatManager::Listener {
    std::function<void()> action;
    int told = 0;
    void entryChanged(int, BankDatBase&) override {
      ++told;
      if (action) action();
    }
  } oldest, middle, newest;
  // Listeners are told newest first, which the counts below rely on.
  for (auto* model : {&oldest, &middle, &newest}) manager.addListener(model);
  const int a = openSingle("a.corva", 3);
  // Newest goes first and removes middle, so only newest and oldest are told: 2 calls in all.
  newest.action = [&] { manager.removeListener(&middle); };
  middle.action = [&] { manager.removeListener(&middle); };
  manager.renamePatch(a, 0, "Renamed");
  EXPECT_EQ(newest.told + middle.told + oldest.told, 2) << "the middle one was removed before its turn";
  EXPECT_EQ(middle.told, 0);

  // Now newest releases the only user of a: newest is told a second time (2), while oldest, still
  // at 1, is skipped because the data is gone.
  newest.action = [&] { manager.release(a); };
  manager.renamePatch(a, 1, "Again");
  EXPECT_EQ(newest.told, 2);
  EXPECT_EQ(oldest.told, 1) << "the data was gone before its turn";
  EXPECT_EQ(manager.getData(a), nullptr);
}

// ---- Refusals ----------------------------------------------------------------

struct RefusalCase {
  // One refusal: what it does, which slots of entry 0's file are filled, how many clipboard
  // patches to put first, the operation to run, and the one status message it must post.
  const char* what;
  std::vector<int> filled;  // slots of the bank file in entry 0
  int clipboard;            // patches put into the single clipboard
  std::function<bool(BankDatManager&, int entry)> operation;
  const char* message;
  friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << testkit::label(c.what); }
};

// Uses the Manager fixture with one RefusalCase per instance.
class Refusals : public Manager, public testing::WithParamInterface<RefusalCase> {};

// Every case must return false, post exactly its message, and leave every slot's name on disk as
// it was.
TEST_P(Refusals, ShowTheExactMessageAndChangeNothing) {
  const auto& c = GetParam();
  const int entry = openSingle("r.corva", c.filled);
  for (int i = 0; i < c.clipboard; ++i) testkit::putPatch(manager.singleClipboard(), i, "clip");
  const auto before = namesOnDisk("r.corva", kSlotCount);
  EXPECT_FALSE(c.operation(manager, entry));
  EXPECT_EQ(status, Strings{c.message});
  EXPECT_EQ(namesOnDisk("r.corva", kSlotCount), before);
}

// Half-open: slots(0, 4) gives 0, 1, 2 and 3.
std::vector<int> slots(int from, int to) {
  std::vector<int> out;
  for (int i = from; i < to; ++i) out.push_back(i);
  return out;
}

// Every slot but the gaps, giving a full file with holes.
std::vector<int> allBut(std::vector<int> gaps) {
  std::vector<int> out;
  for (int i = 0; i < kSlotCount; ++i)
    if (std::find(gaps.begin(), gaps.end(), i) == gaps.end()) out.push_back(i);
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Editing, Refusals,
    testing::Values(RefusalCase{"insert an empty slot", allBut({5}), 0,
                                [](BankDatManager& m, int e) {
                                  // Selection 4-5 takes in the empty slot 5.
                                  return m.insertPatches(e, 0, kPlaceBefore, SlotSelection::range(4, 6));
                                },
                                messages::kInsertEmptyItem},
                    RefusalCase{"insert across an empty slot", allBut({4}), 0,
                                [](BankDatManager& m, int e) {
                                  // The empty slot 4 lies between target 2 and block 7-8.
                                  return m.insertPatches(e, 2, kPlaceBefore, SlotSelection::range(7, 9));
                                },
                                messages::kInsertPosition},
                    RefusalCase{"insert after, onto the slot before a gap", allBut({3}), 0,
                                [](BankDatManager& m, int e) {
                                  // After slot 2 means before slot 3, which is the gap.
                                  return m.insertPatches(e, 2, kPlaceAfter, SlotSelection::range(5, 6));
                                },
                                messages::kInsertPosition},
                    RefusalCase{"insert 5-6 at 7, right behind the block", slots(0, 20), 0,
                                [](BankDatManager& m, int e) {
                                  // The block already sits right in front of slot 7, so nothing
                                  // would move.
                                  return m.insertPatches(e, 7, kPlaceBefore, SlotSelection::range(5, 7));
                                },
                                messages::kInsertPosition},
                    RefusalCase{"insert into a range of several slots", slots(0, 20), 0,
                                [](BankDatManager& m, int e) {
                                  // A selection of two ranges cannot be inserted as one block.
                                  return m.insertPatches(e, 3, kPlaceBefore, SlotSelection({{2, 5}, {8, 9}}));
                                },
                                messages::kInsertPosition},
                    RefusalCase{"swap two slots at 127", slots(0, 4), 0,
                                [](BankDatManager& m, int e) {
                                  // Two slots starting at 127 would run past the last slot.
                                  return m.swapPatches(e, 127, SlotSelection::range(0, 2));
                                },
                                messages::kSwapRange},
                    RefusalCase{"swap one slot at 128", slots(0, 4), 0,
                                [](BankDatManager& m, int e) {
                                  // 128 is past the last slot.
                                  return m.swapPatches(e, 128, SlotSelection::range(0, 1));
                                },
                                messages::kSwapPosition},
                    RefusalCase{"swap between first and last", slots(0, 8), 0,
                                [](BankDatManager& m, int e) {
                                  // Target 3 lies inside the span of the selection, 1 to 5.
                                  return m.swapPatches(e, 3, SlotSelection({{1, 2}, {5, 6}}));
                                },
                                messages::kSwapPosition},
                    RefusalCase{"copy four slots to 125", slots(0, 4), 0,
                                [](BankDatManager& m, int e) {
                                  // Four slots at 125 would need slots 125 to 128.
                                  return m.copyPatches(e, 125, SlotSelection::range(0, 4), e);
                                },
                                messages::kCopyRange},
                    RefusalCase{"paste 3 onto 2 selected", slots(0, 4), 3,
                                [](BankDatManager& m, int e) { return m.pasteFromClipboard(e, 0, 2); },
                                messages::kPasteSelectSlot},
                    RefusalCase{"paste onto nothing selected", slots(0, 4), 1,
                                [](BankDatManager& m, int e) { return m.pasteFromClipboard(e, 0, 0); },
                                messages::kPasteSelectSlot},
                    RefusalCase{"paste an empty clipboard", slots(0, 4), 0,
                                [](BankDatManager& m, int e) { return m.pasteFromClipboard(e, 0, 1); },
                                messages::kPasteEmptyClipboard},
                    RefusalCase{"paste 3 at 126", slots(0, 4), 3,
                                [](BankDatManager& m, int e) { return m.pasteFromClipboard(e, 126, 1); },
                                messages::kPasteRange}));

TEST_F(Manager, DeleteAndCutFromTheUnitAreRefused) {
  const int single = manager.openSingleUnitBank(0);
  const int multi = manager.openMultiUnitBank(0);
  EXPECT_FALSE(manager.deletePatches(single, SlotSelection::range(0, 1)));
  EXPECT_FALSE(manager.deletePatches(multi, SlotSelection::range(0, 1)));
  // Deleting from the unit is refused for single and multi banks alike, with one message each.
  EXPECT_EQ(status, (Strings{messages::kDeleteFromUnit, messages::kDeleteFromUnit}));
}

// ---- Bank files ----------------------------------------------------------------

TEST_F(Manager, InsertMovesTheBlockAndSavesTheFile) {
  const int e = openSingle("i.corva", 10);
  // 5-6 at 8: the old slot 7 comes to 5, the block follows at 6-7.
  EXPECT_TRUE(manager.insertPatches(e, 8, kPlaceBefore, SlotSelection::range(5, 7)));
  // The disk already shows the move, so each successful edit is saved.
  EXPECT_EQ(namesOnDisk("i.corva", 9), (Strings{"p0", "p1", "p2", "p3", "p4", "p7", "p5", "p6", "p8"}));
  // After slot 2 means in front of slot 3.
  EXPECT_TRUE(manager.insertPatches(e, 2, kPlaceAfter, SlotSelection::range(6, 7)));
  // Starting from p0 p1 p2 p3 p4 p7 p5 p6, slot 6 (p5) goes in before slot 3, giving p0 p1 p2 p5
  // p3.
  EXPECT_EQ(names(e, 5), (Strings{"p0", "p1", "p2", "p5", "p3"}));
  EXPECT_TRUE(status.empty());
}

TEST_F(Manager, InsertAfterTheLastSlotMovesTheBlockToTheEnd) {
  const int e = openSingle("end.corva", kSlotCount);
  // Block 0-1 goes to the end, and everything after it moves down two: p2 reaches slot 0 and p0,
  // p1 end up at 126 and 127.
  EXPECT_TRUE(manager.insertPatches(e, 127, kPlaceAfter, SlotSelection::range(0, 2)));
  EXPECT_EQ(manager.getData(e)->getName(0), "p2");
  EXPECT_EQ(manager.getData(e)->getName(126), "p0");
  EXPECT_EQ(manager.getData(e)->getName(127), "p1");
}

TEST_F(Manager, SwapAndCopyAtTheLastSlot) {
  const int e = openSingle("s.corva", 4);
  EXPECT_TRUE(manager.swapPatches(e, 127, SlotSelection::range(0, 1)));
  EXPECT_EQ(manager.getData(e)->getName(127), "p0");
  // Slot 127 was empty, so the swap leaves slot 0 empty.
  EXPECT_FALSE(manager.getData(e)->getPatch(0, nullptr) > 0);
  const int other = openSingle("t.corva", 0);
  // Copying to slot 127 works from another entry as well.
  EXPECT_TRUE(manager.copyPatches(other, 127, SlotSelection::range(1, 2), e));
  EXPECT_EQ(namesOnDisk("t.corva", kSlotCount).back(), "p1");
}

TEST_F(Manager, CopyBetweenFilesGathersSeveralRangesAndEmptiesWhereTheSourceIsEmpty) {
  const int source = openSingle("src.corva", std::vector<int>{0, 2, 5});
  const int target = openSingle("dst.corva", 8);
  EXPECT_TRUE(manager.copyPatches(target, 1, SlotSelection({{0, 3}, {5, 6}}), source));
  // The gathered source slots 0, 1, 2 and 5 give p0, empty, p2, p5, written to 1-4. The empty
  // source slot empties target slot 2, while slots 0 and 5 keep their own p0 and p5.
  EXPECT_EQ(namesOnDisk("dst.corva", 6), (Strings{"p0", "p0", "", "p2", "p5", "p5"}));
  // Within one file, overlapping: the records are read before any is written.
  EXPECT_TRUE(manager.copyPatches(target, 2, SlotSelection::range(0, 3), target));
  // Slots 0-2 (p0, p0, empty) are copied to 2-4, giving p0 p0 p0 p0 empty p5.
  EXPECT_EQ(names(target, 6), (Strings{"p0", "p0", "p0", "p0", "", "p5"}));
}

TEST_F(Manager, SingleAndMultiDataDoNotMix) {
  const int single = openSingle("s.corva", 2);
  const int multi = openMulti("m.corvamulti", 2);
  // A copy from single to multi data fails without a status message.
  EXPECT_FALSE(manager.copyPatches(multi, 0, SlotSelection::range(0, 1), single));
  EXPECT_TRUE(status.empty());
}

TEST_F(Manager, ClipboardHoldsOnlyFilledSlotsPackedAndPasteRepeatsIt) {
  const int source = openSingle("c.corva", std::vector<int>{0, 2, 3});
  EXPECT_TRUE(manager.copyToClipboard(source, SlotSelection::range(0, 3)));
  EXPECT_EQ(manager.singleClipboard().countPresent(), 2);
  // The empty slot 1 is left out, so p0 and p2 sit in slots 0 and 1.
  EXPECT_EQ(namesOf(manager.singleClipboard(), 3), (Strings{"p0", "p2", ""}));

  const int target = openSingle("p.corva", 0);
  EXPECT_TRUE(manager.pasteFromClipboard(target, 5, 5));
  // Five selected slots from 5 repeat the two clipboard patches: p0 p2 p0 p2 p0 in slots 5-9.
  EXPECT_EQ(namesOnDisk("p.corva", 11), (Strings{"", "", "", "", "", "p0", "p2", "p0", "p2", "p0", ""}));
  EXPECT_TRUE(manager.pasteFromClipboard(target, 0, 1));
  // With one slot selected, the clipboard is pasted once.
  EXPECT_EQ(names(target, 3), (Strings{"p0", "p2", ""}));
  // Repetition stops at the last slot.
  EXPECT_TRUE(manager.pasteFromClipboard(target, 125, 9));
  // From 125, nine selected slots are cut to 125-127: p0, p2, p0.
  EXPECT_EQ(manager.getData(target)->getName(127), "p0");
}

TEST_F(Manager, DeletingAMultiEmptiesItsPartsToo) {
  const int e = openMulti("d.corvamulti", 3);
  EXPECT_TRUE(manager.deletePatches(e, SlotSelection::range(1, 2)));
  MultiCorvaDat onDisk;
  onDisk.load(scratch.path("d.corvamulti"));
  EXPECT_EQ(onDisk.countFilled(), 2);
  EXPECT_FALSE(onDisk.upperBank().isPresent(1));
  EXPECT_FALSE(onDisk.lowerBank().isPresent(1));
  // The upper part, the lower part and the multi record of slot 1 are all cleared.
  EXPECT_FALSE(onDisk.isRecordPresent(1));
}

TEST_F(Manager, MultiFilesCopyPasteAndRenameWholeMultis) {
  const int e = openMulti("x.corvamulti", 3);
  EXPECT_TRUE(manager.copyToClipboard(e, SlotSelection::range(0, 5)));
  EXPECT_EQ(manager.multiClipboard().countFilled(), 3);
  // The three multis are repeated over 10-13 as m0 m1 m2 m0.
  EXPECT_TRUE(manager.pasteFromClipboard(e, 10, 4));
  EXPECT_TRUE(manager.copyPatches(e, 20, SlotSelection::range(1, 2), e));
  EXPECT_TRUE(manager.renameMulti(e, 20, {"Copy", "Copy-U", "Copy-L"}));
  // Moving slot 2 to the front gives m2 m0 m1, and slots 10 and above stay put.
  EXPECT_TRUE(manager.insertPatches(e, 0, kPlaceBefore, SlotSelection::range(2, 3)));

  MultiCorvaDat onDisk;
  onDisk.load(scratch.path("x.corvamulti"));
  EXPECT_EQ(namesOf(onDisk, 3), (Strings{"m2", "m0", "m1"}));
  EXPECT_EQ(onDisk.getName(13), "m0");
  EXPECT_EQ(onDisk.getUpperName(12), "m2-U");
  EXPECT_EQ(onDisk.getName(20), "Copy");
  EXPECT_EQ(onDisk.getLowerName(20), "Copy-L");
  // 3 originals, 4 pasted, and the copy at 20 renamed to Copy.
  EXPECT_EQ(onDisk.countFilled(), 3 + 4 + 1);
}

TEST_F(Manager, AFailedSaveIsReported) {
  const auto folder = scratch.file("gone");
  folder.createDirectory();
  CorvaDat bank;
  testkit::putPatch(bank, 0, "p0");
  writeSingleBankFile(bank, folder.getChildFile("f.corva").getFullPathName().toStdString());
  const int e = manager.openSingleBankFile(folder.getChildFile("f.corva").getFullPathName().toStdString());
  // Deleting the folder makes the next save fail.
  folder.deleteRecursively();
  EXPECT_FALSE(manager.renamePatch(e, 0, "New"));
  ASSERT_EQ(status.size(), 1u);
  // The message names the path and the action, where slot 0 shows as "slot 1", and then gives the
  // failure reason after the colon.
  EXPECT_EQ(status[0].rfind("Saving the bank file failed: " +
                                folder.getChildFile("f.corva").getFullPathName().toStdString() +
                                " (rename slot 1 to New): ",
                            0),
            0u)
      << status[0];
}

// ---- Unit banks: what the transfer engine is asked for ----------------------

TEST_F(Manager, CopiesBetweenFilesAndTheUnitBecomeTransfers) {
  EntryLog log;
  manager.addListener(&log);
  const int file = openSingle("f.corva", 4);
  const int bank = manager.openSingleUnitBank(3);
  unit.calls.clear();
  // Kept to show below that the transfers do not rewrite the file.
  const auto fileTime = scratch.file("f.corva").getLastModificationTime();

  EXPECT_TRUE(manager.copyPatches(bank, 10, SlotSelection::range(0, 2), file));
  EXPECT_TRUE(manager.copyPatches(file, 7, SlotSelection::range(2, 4), bank));
  // Recorded ranges are inclusive, so range(0, 2) shows as 0-1; from file to unit is a write, and
  // from unit to file is a read.
  EXPECT_EQ(unit.calls, (Strings{"writePatches 3 0-1 10 1", "readPatches 3 2-3 7"}));
  // Each source is told (so both grids refresh), and the file is not rewritten.
  EXPECT_EQ(log.entries, (std::vector<int>{file, bank}));
  EXPECT_EQ(scratch.file("f.corva").getLastModificationTime(), fileTime);
}

TEST_F(Manager, CopiesInsideTheUnit) {
  const int a = manager.openSingleUnitBank(3);
  const int b = manager.openSingleUnitBank(4);
  unit.calls.clear();
  // A copy between two unit banks becomes one copyOnUnit call carrying both ranges, 0-1 and 6-6.
  EXPECT_TRUE(manager.copyPatches(b, 5, SlotSelection({{0, 2}, {6, 7}}), a));
  EXPECT_EQ(unit.calls, (Strings{"copyOnUnit 3 0-1,6-6 4 5"}));
  manager.release(a);
  manager.release(b);
  const int m1 = manager.openMultiUnitBank(0);
  const int m2 = manager.openMultiUnitBank(1);
  unit.calls.clear();
  EXPECT_TRUE(manager.copyPatches(m2, 5, SlotSelection::range(0, 2), m1));
  // The multi banks 0 and 1 are recorded as 128 and 129, and the target multi bank is read again
  // afterwards.
  EXPECT_EQ(unit.calls, (Strings{"copyOnUnit 128 0-1 129 5", "openUnitMultiBank 1"}));
}

TEST_F(Manager, MultiTransfersRereadTheUnitBank) {
  const int file = openMulti("m.corvamulti", 4);
  const int bank = manager.openMultiUnitBank(2);
  unit.calls.clear();
  EXPECT_TRUE(manager.copyPatches(bank, 0, SlotSelection::range(0, 2), file));
  EXPECT_TRUE(manager.copyPatches(file, 9, SlotSelection::range(3, 4), bank));
  EXPECT_TRUE(manager.insertPatches(bank, 0, kPlaceBefore, SlotSelection::range(4, 6)));
  EXPECT_TRUE(manager.swapPatches(bank, 10, SlotSelection::range(4, 6)));
  // Each change to the unit's multi bank 2 (write, move, swap) is followed by a fresh read of it;
  // the read into the file is not.
  EXPECT_EQ(unit.calls, (Strings{"writeMultis 2 0-1 0 1", "openUnitMultiBank 2", "readMultis 2 3-3 9",
                                 "moveOnUnit 130 0 4-5", "openUnitMultiBank 2", "swapOnUnit 130 10 4-5",
                                 "openUnitMultiBank 2"}));
}

TEST_F(Manager, UnitInsertsAreNotCheckedForGapsAndRenamesGoToTheUnit) {
  const int bank = manager.openSingleUnitBank(1);
  const int multi = manager.openMultiUnitBank(4);
  unit.calls.clear();
  // After slot 2 is sent as a move to slot 3; unit slots are not checked for gaps.
  EXPECT_TRUE(manager.insertPatches(bank, 2, kPlaceAfter, SlotSelection::range(8, 10)));
  // Before 9 lies right behind block 8-9: refused with the one message seen below.
  EXPECT_FALSE(manager.insertPatches(bank, 9, kPlaceBefore, SlotSelection::range(8, 10)));
  EXPECT_TRUE(manager.renamePatch(bank, 4, "Name"));
  EXPECT_TRUE(manager.renameMulti(multi, 4, {"M", "M-U", "M-L"}));
  // A multi rename needs three names, and a single entry takes none; both fail without a unit call
  // or a message.
  EXPECT_FALSE(manager.renameMulti(multi, 4, {"M"}));
  EXPECT_FALSE(manager.renameMulti(bank, 4, {"M", "M-U", "M-L"}));
  EXPECT_EQ(unit.calls,
            (Strings{"moveOnUnit 1 3 8-9", "renameOnUnit 1 4 Name", "renameMultiOnUnit 4 4 M M-U M-L"}));
  EXPECT_EQ(status, Strings{messages::kInsertPosition});
}

TEST_F(Manager, ClipboardFromTheUnitAndPasteOntoTheUnit) {
  const int bank = manager.openSingleUnitBank(5);
  const int multi = manager.openMultiUnitBank(1);
  testkit::putPatch(manager.singleClipboard(), 0, "stale");
  unit.calls.clear();
  EXPECT_TRUE(manager.copyToClipboard(bank, SlotSelection::range(3, 6)));
  // The old clipboard content is dropped at once; the read from the unit fills it later.
  EXPECT_EQ(manager.singleClipboard().countPresent(), 0);  // filled when the unit answers

  for (int i = 0; i < 3; ++i) testkit::putPatch(manager.singleClipboard(), i, "c");
  EXPECT_TRUE(manager.pasteFromClipboard(bank, 10, 1));
  EXPECT_TRUE(manager.pasteFromClipboard(bank, 10, 7));
  // Seven slots from 124 are cut to 4 (124-127) in the recorded call.
  EXPECT_TRUE(manager.pasteFromClipboard(bank, 124, 7));  // repeats only up to slot 127

  testkit::putMulti(manager.multiClipboard(), 0, "mc");
  EXPECT_TRUE(manager.copyToClipboard(multi, SlotSelection::range(0, 2)));
  // The clipboard is filled again by hand because the unit's answer never comes in this test.
  testkit::putMulti(manager.multiClipboard(), 0, "mc");
  EXPECT_TRUE(manager.pasteFromClipboard(multi, 3, 1));
  // One selected slot sends a plain write, while two send a cycling write with a count of 2; each
  // is followed by a fresh read of multi bank 1.
  EXPECT_TRUE(manager.pasteFromClipboard(multi, 3, 2));
  EXPECT_EQ(unit.calls,
            (Strings{"readPatches 5 3-5 0", "writePatches 5 0-2 10 1", "writePatchesCycling 5 0-2 7 10 1",
                     "writePatchesCycling 5 0-2 4 124 1", "readMultis 1 0-1 0", "writeMultis 1 0-0 3 1",
                     "openUnitMultiBank 1", "writeMultisCycling 1 0-0 2 3 1", "openUnitMultiBank 1"}));
}

}  // namespace
}  // namespace corvantide

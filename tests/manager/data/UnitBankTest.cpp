// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manager/data/CorvaBank.h"
#include "manager/data/MultiCorvaBank.h"
#include "tests/manager/data/RecordingUnitRequests.h"
#include "tests/manager/data/TestPatches.h"

namespace corvantide {
namespace {

using Strings = std::vector<std::string>;

// Counts every notification, whatever its kind, slot or text.
struct Counter : BankDatBase::Listener {
  int count = 0;
  void dataChanged(DataKind, int, const std::string&) override { ++count; }
};

Strings numbered(int count, const std::string& prefix = "n") {
  Strings names;
  for (int i = 0; i < count; ++i) names.push_back(prefix + std::to_string(i));
  return names;
}

class SingleUnitBank : public testing::Test {
 protected:
  testkit::RecordingUnitRequests unit;
  // unit is declared first, so it exists before the bank that takes a reference to it is
  // constructed.
  CorvaBank bank{2, unit};
  Counter changes;
  void SetUp() override {
    bank.addListener(&changes);
    bank.applyUnitNames(2, numbered(8));
    // The count is reset after the filling, so each test counts only the notifications caused by
    // its own steps.
    changes.count = 0;
  }
};

TEST_F(SingleUnitBank, EditsAreRequestsAndLeaveTheCacheAlone) {
  // A return of 0 means the request was made; slot 128 is out of range and gives -1 without any
  // request.
  EXPECT_EQ(bank.setName(5, "New"), 0);
  EXPECT_EQ(bank.setName(128, "New"), -1);
  EXPECT_TRUE(bank.moveSelection(0, SlotSelection::range(3, 5)));
  bank.swapSelection(6, SlotSelection::range(0, 1));
  EXPECT_EQ(unit.calls, (Strings{"renameOnUnit 2 5 New", "moveOnUnit 2 0 3-4", "swapOnUnit 2 6 0-0"}));
  // Edits change no cached name; names change only when the apply calls mirror what the unit
  // confirmed, as the tests below show.
  EXPECT_EQ(testkit::namesOf(bank, 6), numbered(6));
  EXPECT_EQ(bank.getDataInfo().kind, DataKind::SingleUnitBank);
  EXPECT_EQ(bank.save(), 0);
}

TEST_F(SingleUnitBank, MirrorsIgnoreOtherBanks) {
  // Each mirror call names the bank code it is meant for; 3 is not this bank's code, so nothing
  // changes and nothing notifies.
  bank.applyUnitNames(3, numbered(8, "x"));
  bank.applyUnitName(3, 0, "x");
  bank.applyUnitMove(3, 0, SlotSelection::range(3, 5));
  bank.applyUnitSwap(3, 0, SlotSelection::range(3, 5));
  EXPECT_EQ(testkit::namesOf(bank, 8), numbered(8));
  EXPECT_EQ(changes.count, 0);
}

TEST_F(SingleUnitBank, NamesListFillsAtMost128SlotsAs16Bytes) {
  auto names = numbered(200, "name");
  names[1] = "Exactly16chars!!";
  names[2] = "Longer than sixteen";
  // Only the first 128 names are used, each cut to sixteen bytes, and the whole list causes a
  // single notification.
  bank.applyUnitNames(2, names);
  EXPECT_EQ(bank.getName(1), "Exactly16chars!!");
  EXPECT_EQ(bank.getName(2), "Longer than sixt");
  EXPECT_EQ(bank.getName(127), "name127");
  EXPECT_EQ(changes.count, 1);
}

TEST_F(SingleUnitBank, MoveAndSwapMirrorTheConfirmedOperationOnNames) {
  // Moving 3-4 to 0 gives n3 n4 n0 n1 n2 n5; moving the first two to 5 restores the starting
  // order; the swap then exchanges 0 with 4 and 2 with 5, pair by pair.
  bank.applyUnitMove(2, 0, SlotSelection::range(3, 5));
  EXPECT_EQ(testkit::namesOf(bank, 6), (Strings{"n3", "n4", "n0", "n1", "n2", "n5"}));
  bank.applyUnitMove(2, 5, SlotSelection::range(0, 2));
  EXPECT_EQ(testkit::namesOf(bank, 6), (Strings{"n0", "n1", "n2", "n3", "n4", "n5"}));
  bank.applyUnitSwap(2, 4, SlotSelection({{0, 1}, {2, 3}}));
  EXPECT_EQ(testkit::namesOf(bank, 6), (Strings{"n4", "n1", "n5", "n3", "n0", "n2"}));
  EXPECT_EQ(changes.count, 3);
}

TEST_F(SingleUnitBank, CopyNamesFromSkipsEmptyNames) {
  CorvaDat source;
  testkit::putPatch(source, 0, "Alpha");
  testkit::putPatch(source, 2, "Gamma");
  // Source slots 0 to 2 land from slot 5 onwards; source slot 1 is empty, so slot 6 keeps n6.
  bank.copyNamesFrom(source, 2, 5, SlotSelection::range(0, 3));
  EXPECT_EQ(testkit::namesOf(bank, 8), (Strings{"n0", "n1", "n2", "n3", "n4", "Alpha", "n6", "Gamma"}));
}

TEST_F(SingleUnitBank, ReceivedPatchBytesReplaceTheCacheButNotItsLength) {
  const auto patch = testkit::makePatch("Sent", 300);
  // The name is taken from the received bytes, but the cached length stays 0, as getPatch shows. A
  // record one byte over kPatchCapacity is ignored as a whole, and clearCache empties the names.
  bank.applyUnitPatch(2, 4, patch.data(), 300);
  EXPECT_EQ(bank.getName(4), "Sent");
  EXPECT_EQ(bank.getPatch(4, nullptr), 0);
  const auto tooLong = testkit::makePatch("Huge", kPatchCapacity + 1);
  bank.applyUnitPatch(2, 5, tooLong.data(), kPatchCapacity + 1);
  EXPECT_EQ(bank.getName(5), "n5");
  bank.clearCache();
  EXPECT_EQ(bank.getName(4), "");
}

class MultiUnitBank : public testing::Test {
 protected:
  testkit::RecordingUnitRequests unit;
  MultiCorvaBank bank{1, unit};
  Counter changes;
  void SetUp() override { bank.addListener(&changes); }
};

TEST_F(MultiUnitBank, BankCodesSelectMultiUpperAndLowerNamesAndOnlyMultiNamesNotify) {
  // Adding 8 to the multi bank number selects upper part names and adding 13 selects lower ones;
  // these fill without notifying. The plain number fills multi names and notifies once, and code 0
  // belongs to another bank, so it changes nothing.
  bank.applyUnitNames(1 + 8, numbered(3, "u"));
  bank.applyUnitNames(1 + 13, numbered(3, "l"));
  EXPECT_EQ(changes.count, 0);
  bank.applyUnitNames(1, numbered(3, "m"));
  EXPECT_EQ(changes.count, 1);
  bank.applyUnitNames(0, numbered(3, "other"));
  EXPECT_EQ(bank.getName(2), "m2");
  EXPECT_EQ(bank.getUpperName(2), "u2");
  EXPECT_EQ(bank.getLowerName(2), "l2");

  bank.applyUnitName(1 + 13, 0, "Low");
  // Code 2 is neither this bank's multi, upper nor lower code, so the name is dropped.
  bank.applyUnitName(2, 0, "Ignored");
  EXPECT_EQ(bank.getLowerName(0), "Low");
  EXPECT_EQ(bank.getName(0), "m0");
}

TEST_F(MultiUnitBank, RequestsUseTheMultiNamesCodeAndSwapRereads) {
  bank.setName(3, "M");
  // renameWithParts refuses fewer than three names or a slot of 128 with -1, and then makes no
  // request.
  EXPECT_EQ(bank.renameWithParts(3, {"M", "M-U", "M-L"}), 0);
  EXPECT_EQ(bank.renameWithParts(3, {"M", "M-U"}), -1);
  EXPECT_EQ(bank.renameWithParts(128, {"M", "M-U", "M-L"}), -1);
  bank.moveSelection(0, SlotSelection::range(4, 6));
  bank.swapSelection(9, SlotSelection::range(4, 6));
  // Single-name requests carry code 129 for multi bank 1. After the swap the bank asks to reread
  // the whole multi bank, which it does not do after a move.
  EXPECT_EQ(unit.calls, (Strings{"renameOnUnit 129 3 M", "renameMultiOnUnit 1 3 M M-U M-L",
                                 "moveOnUnit 129 0 4-5", "swapOnUnit 129 9 4-5", "openUnitMultiBank 1"}));
}

TEST_F(MultiUnitBank, MultiRecordsAndPatchNotesNotify) {
  const auto record = testkit::makeMultiRecord("Cached");
  // setMultiRecord returns the number of bytes stored; a length over kMultiRecordCapacity stores
  // nothing, returns 0 and leaves the earlier record in place.
  EXPECT_EQ(bank.setMultiRecord(7, record.data(), 40), 40);
  EXPECT_EQ(bank.setMultiRecord(7, record.data(), kMultiRecordCapacity + 1), 0);
  EXPECT_EQ(bank.getName(7), "Cached");
  bank.applyUnitPatch(1, 0, nullptr, 0);
  bank.applyUnitPatch(4, 0, nullptr, 0);
  // Both received-patch notes notify, even though they carry no bytes.
  EXPECT_EQ(changes.count, 2);
}

}  // namespace
}  // namespace corvantide

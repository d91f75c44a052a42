// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/LittleEndian.h"
#include "manager/data/CorvaDat.h"
#include "manager/data/MultiCorvaDat.h"
#include "tests/manager/data/TestPatches.h"

namespace corvantide {
namespace {

using testkit::makePatch;
using testkit::namesOf;
using testkit::putMulti;
using testkit::putPatch;

// Keeps every path it is told about. When order is set, it also appends its tag to that shared
// log, so one log can show which listener was told first.
struct CountingListener : BankDatBase::Listener {
  std::vector<std::string> seen;
  std::string tag;
  std::vector<std::string>* order = nullptr;
  void dataChanged(DataKind, int, const std::string& path) override {
    seen.push_back(path);
    if (order != nullptr) order->push_back(tag);
  }
};

class SingleFileBank : public testing::Test {
 protected:
  testkit::ScratchFolder scratch;
  CorvaDat bank;
  CountingListener listener;

  // The bank is loaded from a path that holds no file yet. This must still return 0, and later
  // edits are saved to that path, as reloaded() reads them back.
  void SetUp() override {
    ASSERT_EQ(bank.load(scratch.path("bank.corva")), 0);
    bank.addListener(&listener);
  }
  // A fresh bank read from disk, for checking what was saved rather than what this bank holds in
  // memory.
  std::unique_ptr<CorvaDat> reloaded() {
    auto copy = std::make_unique<CorvaDat>();
    copy->load(scratch.path("bank.corva"));
    return copy;
  }
};

TEST_F(SingleFileBank, SixteenCharacterNameReadsBackWholeAndShorterHidesTheRest) {
  putPatch(bank, 3, "Old Name");
  ASSERT_EQ(bank.setName(3, "Sixteen Chars Ok"), 0);
  EXPECT_EQ(bank.getName(3), "Sixteen Chars Ok");
  // A shorter name hides the rest of the old one: "Pad" after "Sixteen Chars Ok" reads back as
  // "Pad", both in memory and in the saved file.
  ASSERT_EQ(bank.setName(3, "Pad"), 0);
  EXPECT_EQ(bank.getName(3), "Pad");
  EXPECT_EQ(reloaded()->getName(3), "Pad");
  // Longer names are cut to 16 characters and never reach offset 22.
  putPatch(bank, 4, "x");
  // Writes 0xBEEF into bytes 22 and 23 of slot 4, read back below as little-endian. A name cut to
  // 16 characters must leave them as they were.
  bank.setField22(SlotSelection::range(4, 5), 0xBEEF);
  bank.setName(4, "Seventeen chars!!");
  EXPECT_EQ(bank.getName(4), "Seventeen chars!");
  uint8_t bytes[kPatchCapacity];
  bank.getPatch(4, bytes);
  EXPECT_EQ(ReadLe16(bytes + 22), 0xBEEF);
}

TEST_F(SingleFileBank, RenamingAnEmptySlotFailsAndLeavesTheFile) {
  const auto before = scratch.file("bank.corva").getLastModificationTime();
  const auto sizeBefore = scratch.file("bank.corva").getSize();
  // Slot 9 is empty, so setName returns -1, no listener is told, and the file keeps its size and
  // modification time.
  EXPECT_EQ(bank.setName(9, "Nope"), -1);
  EXPECT_TRUE(listener.seen.empty());
  EXPECT_EQ(scratch.file("bank.corva").getSize(), sizeBefore);
  EXPECT_EQ(scratch.file("bank.corva").getLastModificationTime(), before);
}

TEST_F(SingleFileBank, SetPatchWithLengthZeroEmptiesTheSlotAndStillSaves) {
  putPatch(bank, 0, "A");
  ASSERT_TRUE(reloaded()->isPresent(0));
  listener.seen.clear();
  // A length of 0 empties the slot even though bytes are given. The call returns 0, and it still
  // saves the file and tells the listener once.
  EXPECT_EQ(bank.setPatch(0, makePatch("A").data(), 0), 0);
  EXPECT_FALSE(bank.isPresent(0));
  EXPECT_EQ(bank.getName(0), "");
  EXPECT_FALSE(reloaded()->isPresent(0));
  EXPECT_EQ(listener.seen.size(), 1u);
}

TEST_F(SingleFileBank, DataLongerThanTheSlotIsRefusedNotCut) {
  putPatch(bank, 1, "Keep");
  const auto big = makePatch("Big", kPatchCapacity + 1);
  // setPatch returns the number of bytes stored. One byte over the capacity stores nothing and
  // returns 0, and the old patch "Keep" stays.
  EXPECT_EQ(bank.setPatch(1, big.data(), kPatchCapacity + 1), 0);
  EXPECT_EQ(bank.getName(1), "Keep");
  EXPECT_EQ(bank.setPatch(1, big.data(), kPatchCapacity), kPatchCapacity);

  // A bank built with kMultiPartCapacity takes that as its slot capacity, with the same refusal
  // one byte past it.
  CorvaDat part(kMultiPartCapacity);
  EXPECT_EQ(part.setPatch(0, big.data(), kMultiPartCapacity + 1), 0);
  EXPECT_EQ(part.setPatch(0, big.data(), kMultiPartCapacity), kMultiPartCapacity);
}

TEST_F(SingleFileBank, IndicesOutsideTheBankAreIgnored) {
  const auto bytes = makePatch("X");
  // Neither end of the bank is passed: -1 lies below it and 128 and 1000 lie above. Every call is
  // a no-op (set and get return 0, name is empty, setName returns -1) and no listener is told.
  for (int slot : {-1, 128, 1000}) {
    EXPECT_EQ(bank.setPatch(slot, bytes.data(), 64), 0);
    EXPECT_EQ(bank.getPatch(slot, nullptr), 0);
    EXPECT_EQ(bank.getName(slot), "");
    EXPECT_EQ(bank.setName(slot, "Y"), -1);
  }
  EXPECT_TRUE(listener.seen.empty());
}

TEST_F(SingleFileBank, MoveRewritesTheFileOnceWithTheNewOrder) {
  testkit::fillNumbered(bank, 6);
  listener.seen.clear();
  // Slots 3 and 4 are placed before slot 0, giving p3 p4 p0 p1 p2 p5. The listener is told once
  // for the whole move.
  EXPECT_TRUE(bank.moveSelection(0, SlotSelection::range(3, 5)));
  EXPECT_EQ(listener.seen.size(), 1u);
  EXPECT_EQ(namesOf(*reloaded(), 6), (std::vector<std::string>{"p3", "p4", "p0", "p1", "p2", "p5"}));
  // A refused move changes nothing and tells nobody.
  EXPECT_FALSE(bank.moveSelection(5, SlotSelection::range(3, 5)));
  EXPECT_EQ(listener.seen.size(), 1u);
}

TEST_F(SingleFileBank, EmptySlotsMoveAsEmptySlots) {
  putPatch(bank, 0, "a");
  putPatch(bank, 2, "c");
  // Slot 0 goes before slot 3. From a, "", c, "" this gives "", c, a, "", so the empty slot 1
  // moves up like a filled one.
  bank.moveSelection(3, SlotSelection::range(0, 1));
  EXPECT_EQ(namesOf(bank, 4), (std::vector<std::string>{"", "c", "a", ""}));
  EXPECT_FALSE(bank.isPresent(0));
}

TEST_F(SingleFileBank, ListenersAreToldMostRecentFirstAndABatchSavesOnce) {
  std::vector<std::string> order;
  CountingListener second;
  listener.tag = "first";
  listener.order = &order;
  second.tag = "second";
  second.order = &order;
  bank.addListener(&second);
  {
    // While the batch is open, no listener is told and nothing reaches the disk. finish() saves
    // once and returns kSaved, and the listeners are then told most recently added first.
    BankDatBase::ChangeBatch batch(bank);
    for (int i = 0; i < 5; ++i) putPatch(bank, i, "b" + std::to_string(i));
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(reloaded()->countPresent(), 0);
    EXPECT_EQ(batch.finish(), kSaved);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
  EXPECT_EQ(reloaded()->countPresent(), 5);
}

// A listener that notes its name and then does something to the list.
struct Hook : BankDatBase::Listener {
  // order is held by reference, so the log must outlive the hook. action runs after the name is
  // noted and may change the bank's listeners or destroy the bank.
  Hook(std::string n, std::vector<std::string>& told, std::function<void()> act = {})
      : name(std::move(n)), order(told), action(std::move(act)) {}
  void dataChanged(DataKind, int, const std::string&) override {
    order.push_back(name);
    if (action) action();
  }
  std::string name;
  std::vector<std::string>& order;
  std::function<void()> action;
};

TEST(BankListeners, MayLeaveOrRemoveOthersOrDestroyTheDataWhileTold) {
  std::vector<std::string> order;
  auto bank = std::make_unique<CorvaDat>();
  Hook first("first", order);
  // Told third, second, first: third removes first, then second removes itself, so first is never
  // told. A second notify reaches only third.
  Hook second("second", order, [&] { bank->removeListener(&second); });
  Hook third("third", order, [&] { bank->removeListener(&first); });
  for (auto* hook : {&first, &second, &third}) bank->addListener(hook);
  bank->notifyListeners();
  EXPECT_EQ(order, (std::vector<std::string>{"third", "second"})) << "first was removed before its turn";
  order.clear();
  bank->notifyListeners();
  EXPECT_EQ(order, std::vector<std::string>{"third"});

  order.clear();
  // first, added last, is told before closing. closing then destroys the bank, and no listener
  // after it, such as third or second, is told.
  Hook closing("closing", order, [&] { bank.reset(); });
  bank->addListener(&closing);
  bank->addListener(&first);
  bank->notifyListeners();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "closing"})) << "nobody is told about gone data";
}

TEST(CorvaDat, SaveWithoutPathWritesNothing) {
  CorvaDat bank;
  putPatch(bank, 0, "A");
  // The bank was never loaded from or given a path, so save writes nothing and returns kNoPath.
  EXPECT_EQ(bank.save(), kNoPath);
}

TEST(CorvaDat, CountingHelpers) {
  CorvaDat bank;
  int firstEmpty = -1;
  // allPresent reports the first empty slot through its argument: 0 for an empty bank, and 77 once
  // that slot alone is emptied. countPresent then gives kSlotCount minus one, here 127.
  EXPECT_FALSE(bank.allPresent(firstEmpty));
  EXPECT_EQ(firstEmpty, 0);
  testkit::fillNumbered(bank, kSlotCount);
  EXPECT_TRUE(bank.allPresent(firstEmpty));
  bank.setPatch(77, nullptr, 0);
  EXPECT_FALSE(bank.allPresent(firstEmpty));
  EXPECT_EQ(firstEmpty, 77);
  EXPECT_EQ(bank.countPresent(), 127);
}

TEST(CorvaDat, TakesMemoryOnlyOnceASlotIsFilled) {
  CorvaDat bank;
  bank.setPatch(3, nullptr, 0);
  bank.moveSelection(0, SlotSelection::range(1, 2));
  // Emptying a slot and moving empty slots allocate nothing. The first filled slot does, and
  // clear() releases it again while leaving the slots empty.
  EXPECT_FALSE(bank.holdsSlotMemory()) << "emptying and moving empty slots";
  putPatch(bank, 5, "A");
  EXPECT_TRUE(bank.holdsSlotMemory());
  bank.clear();
  EXPECT_FALSE(bank.holdsSlotMemory());
  EXPECT_EQ(bank.getName(5), "");
}

// The bytes of the first three slots, empty ones as nothing.
std::vector<std::vector<uint8_t>> firstSlots(const CorvaDat& bank) {
  std::vector<std::vector<uint8_t>> slots;
  for (int i = 0; i < 3; ++i) {
    std::vector<uint8_t> bytes(kPatchCapacity);
    // The buffer is cut to the length getPatch returns, so an empty slot yields an empty vector.
    bytes.resize(static_cast<size_t>(bank.getPatch(i, bytes.data())));
    slots.push_back(bytes);
  }
  return slots;
}

// A copy shares its slots until either side changes: neither ever sees the
// other's later changes, whichever changes first and however.
TEST(CorvaDat, CopiesStayApartWhicheverSideChanges) {
  const std::vector<std::pair<const char*, std::function<void(CorvaDat&)>>> changes = {
      {"set", [](CorvaDat& b) { putPatch(b, 0, "changed"); }},
      {"rename", [](CorvaDat& b) { b.setName(0, "changed"); }},
      {"field", [](CorvaDat& b) { b.setField22(SlotSelection::range(0, 1), 0x7777); }},
      {"move", [](CorvaDat& b) { b.moveSelection(2, SlotSelection::range(0, 1)); }},
      {"clear", [](CorvaDat& b) { b.clear(); }},
  };
  // Every kind of change runs once on the original and once on the copy, ten cases in all. The
  // side left alone must keep its first three slots byte for byte, and the changed side must
  // differ.
  for (const auto& [label, change] : changes) {
    for (const bool changeTheCopy : {false, true}) {
      SCOPED_TRACE(std::string(label) + (changeTheCopy ? " on the copy" : " on the original"));
      CorvaDat original;
      putPatch(original, 0, "first");
      putPatch(original, 1, "second");
      const auto before = firstSlots(original);
      CorvaDat copy;
      copy.copySlotsFrom(original);
      CorvaDat& changed = changeTheCopy ? copy : original;
      const CorvaDat& kept = changeTheCopy ? original : copy;
      change(changed);
      EXPECT_EQ(firstSlots(kept), before);
      EXPECT_NE(firstSlots(changed), before);
    }
  }
}

TEST(MultiCorvaDat, CopiesStayApartWhenEitherChanges) {
  MultiCorvaDat original;
  putMulti(original, 0, "m0");
  MultiCorvaDat copy;
  copy.copySlotsFrom(original);
  // renameWithParts takes the multi name and then the upper and lower part names. Changing the
  // original leaves the copy's old names, and filling the copy leaves the original's slot 1 empty.
  original.renameWithParts(0, {"new", "new-U", "new-L"});
  EXPECT_EQ(copy.getName(0), "m0");
  EXPECT_EQ(copy.getUpperName(0), "m0-U");
  putMulti(copy, 1, "m1");
  EXPECT_EQ(original.getName(1), "");
  EXPECT_EQ(original.getLowerName(1), "");
  EXPECT_EQ(original.getName(0), "new");
}

TEST(MultiCorvaDat, MultiPatchRoundTripAndDeleteEmptiesAllThreeParts) {
  MultiCorvaDat bank;
  putMulti(bank, 4, "Warm");
  MultiPatchRecord record;
  // The total is the upper, lower and record lengths the test patches use: 50 + 60 + 40 = 150.
  EXPECT_EQ(bank.getMultiPatch(4, record), 50 + 60 + 40);
  EXPECT_EQ(bank.getName(4), "Warm");
  EXPECT_EQ(bank.getUpperName(4), "Warm-U");
  EXPECT_EQ(bank.getLowerName(4), "Warm-L");
  EXPECT_EQ(bank.countFilled(), 1);

  // An empty record empties the upper part, the lower part and the record alike, so the slot no
  // longer counts as filled.
  EXPECT_EQ(bank.setMultiPatch(4, MultiPatchRecord{}), 0);
  EXPECT_EQ(bank.getMultiPatch(4, record), 0);
  EXPECT_FALSE(bank.upperBank().isPresent(4));
  EXPECT_FALSE(bank.lowerBank().isPresent(4));
  EXPECT_FALSE(bank.isRecordPresent(4));
}

TEST(MultiCorvaDat, TotalIsZeroUnlessAllThreePartsArePresent) {
  MultiCorvaDat bank;
  putMulti(bank, 0, "M");
  bank.upperBank().setPatch(0, nullptr, 0);
  MultiPatchRecord record;
  // With the upper part gone, the total is 0, though the record still reports the lower part's 60
  // bytes. countFilled then drops to 0.
  EXPECT_EQ(bank.getMultiPatch(0, record), 0);
  EXPECT_EQ(record.lowerLength, 60);
  EXPECT_EQ(bank.countFilled(), 0);
}

TEST(MultiCorvaDat, OversizedRecordIsRefusedWhole) {
  MultiCorvaDat bank;
  putMulti(bank, 0, "Keep");
  MultiPatchRecord record;
  bank.getMultiPatch(0, record);
  // Either the lower part or the record one byte too long refuses the whole record. The old multi
  // keeps its name and its 40-byte record.
  record.lowerLength = kMultiPartCapacity + 1;
  EXPECT_EQ(bank.setMultiPatch(0, record), 0);
  record.lowerLength = 60;
  record.multiLength = kMultiRecordCapacity + 1;
  EXPECT_EQ(bank.setMultiPatch(0, record), 0);
  EXPECT_EQ(bank.getName(0), "Keep");
  EXPECT_EQ(bank.getMultiRecord(0, nullptr), 40);
}

TEST(MultiCorvaDat, RenameWithPartsNeedsThreeNamesAndAPresentMulti) {
  MultiCorvaDat bank;
  putMulti(bank, 2, "Old");
  // Two names are refused with -1, and so is an empty slot 3. Three names on a present multi
  // return 0 and set all three names.
  EXPECT_EQ(bank.renameWithParts(2, {"New", "New-U"}), -1);
  EXPECT_EQ(bank.renameWithParts(3, {"New", "New-U", "New-L"}), -1);
  EXPECT_EQ(bank.renameWithParts(2, {"New", "New-U", "New-L"}), 0);
  EXPECT_EQ(bank.getName(2), "New");
  EXPECT_EQ(bank.getUpperName(2), "New-U");
  EXPECT_EQ(bank.getLowerName(2), "New-L");
}

TEST(MultiCorvaDat, MovesAndSwapsCarryWholeMultis) {
  MultiCorvaDat bank;
  for (int i = 0; i < 4; ++i) putMulti(bank, i, "m" + std::to_string(i));
  // Slots 2 and 3 are placed before 0, giving m2 m3 m0 m1. Does not match the expected names
  // below; the later swap of slot 3 with slot 0 must give m3 m0 m1 m2, and the part names m3-U and
  // m2-L show each part moved with its multi.
  EXPECT_TRUE(bank.moveSelection(0, SlotSelection::range(2, 3)));
  bank.swapSelection(3, SlotSelection::range(0, 1));
  EXPECT_EQ(namesOf(bank, 4), (std::vector<std::string>{"m3", "m0", "m1", "m2"}));
  EXPECT_EQ(bank.getUpperName(0), "m3-U");
  EXPECT_EQ(bank.getLowerName(3), "m2-L");
}

}  // namespace
}  // namespace corvantide

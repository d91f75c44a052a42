// SPDX-License-Identifier: GPL-3.0-or-later
// Every sequence's requests, in the order the engine hands them on.
#include "manager/data/CorvaBank.h"
#include "manager/data/CorvaDat.h"
#include "manager/data/FavouriteList.h"
#include "manager/data/MultiCorvaBank.h"
#include "manager/data/MultiCorvaDat.h"
#include "manager/data/TuningStore.h"
#include "manager/protocol/MoveRequests.h"
#include "tests/manager/engine/EngineTestSupport.h"

namespace corvantide {
namespace {

using Lines = std::vector<std::string>;
using testkit::namedPatch;

// Ranges are half-open: {5, 7} selects slots 5 and 6.
SlotSelection slots(std::vector<SlotRange> ranges) {
  return SlotSelection(std::move(ranges));
}

class Sequences : public testkit::EngineTest {
 protected:
  // Slots 0, 2 and 5 get patches of 60, 62 and 65 bytes. These lengths show up as "len" in the
  // expected lines and tell the sources apart.
  Sequences() {
    for (int s : {0, 2, 5}) {
      const auto p = namedPatch("P" + std::to_string(s), 60 + s);
      file.fillSlot(s, p.data(), static_cast<int>(p.size()));
    }
  }
  CorvaBank unitBank{2, engine};
  MultiCorvaBank unitMulti{1, engine};
  CorvaDat file;
  MultiCorvaDat multiFile;
};

TEST_F(Sequences, OpenReadAndRename) {
  engine.openUnitBank(3, unitBank);
  engine.openUnitMultiBank(2, unitMulti);
  // Slots 5, 6 and 9 fill destinations 20, 21 and 22 in turn, so gaps in the selection are closed
  // up.
  engine.readPatches(1, slots({{5, 7}, {9, 10}}), file, 20);
  // Multi bank 4 reads its parts from banks 12 and 17 (bank plus 8 and plus 13) and its record as
  // "32 b4". Opening multi bank 2 names it as 130.
  engine.readMultis(4, slots({{3, 4}}), multiFile, 7);
  engine.renameOnUnit(2, 5, "Lead", unitBank);
  // The names are multi, upper, lower. They are sent upper (bank 9), lower (bank 14), multi (bank
  // 129), followed by the burn request "20".
  engine.renameMultiOnUnit(1, 9, {"M", "U", "L"}, unitMulti);
  engine.renameMultiOnUnit(1, 9, {"M", "U"}, unitMulti);   // not three names: nothing
  EXPECT_EQ(pending(), (Lines{"24", "2 b3",         "26",  //
                              "24", "2 b10",        "2 b15",      "2 b130",      "26",  //
                              "24", "4 b1 s5>20",   "4 b1 s6>21", "4 b1 s9>22",  "26",  //
                              "24", "4 b12 s3>7",   "4 b17 s3>7", "32 b4 s3>7",  "26",  //
                              "24", "8 b2 s5 Lead", "20",         "26",                 //
                              "24", "8 b9 s9 U",    "8 b14 s9 L", "8 b129 s9 M", "20", "26"}));
}

TEST_F(Sequences, WritesSkipEmptySlotsAndBurnOnlyAfterSomethingWasSent) {
  // Slots 0, 2 and 5 hold patches: 0-3 has two empty slots.
  engine.writePatches(file, slots({{0, 4}}), 6, 10, &unitBank);
  // Slots 3 and 4 are both empty, so only keep-silence and leave are queued, with no burn. The
  // write after it has burning turned off, so it ends without "20".
  engine.writePatches(file, slots({{3, 5}}), 6, 10, &unitBank);
  engine.setBurnAfterWrite(false);
  engine.writePatches(file, slots({{5, 6}}), 6, 40, &unitBank);
  engine.setBurnAfterWrite(true);
  EXPECT_EQ(pending(), (Lines{"24", "6 b6 s10 len60", "6 b6 s11 len62", "20", "26",  //
                              "24", "26",                                            //
                              "24", "6 b6 s40 len65", "26"}));
}

TEST_F(Sequences, CyclingPasteRepeatsTheSelectionAndKeepsPositionsOfEmptySources) {
  // Seven destinations from slot 10 cycle through sources 0, 1, 2. Slot 0 lands at 10, 13 and 16,
  // and slot 2 at 12 and 15.
  engine.writePatchesCycling(file, slots({{0, 3}}), 7, 0, 10, &unitBank);
  // Source 1 is empty: its positions (11, 14) are skipped, not closed up.
  EXPECT_EQ(pending(), (Lines{"24", "6 b0 s10 len60", "6 b0 s12 len62", "6 b0 s13 len60", "6 b0 s15 len62",
                              "6 b0 s16 len60", "20", "26"}));
}

TEST_F(Sequences, PasteOfThreeIntoSevenSendsTheThreeTwiceAndTheFirstOnceMore) {
  engine.setBurnAfterWrite(false);
  engine.writePatchesCycling(file, slots({{0, 1}, {2, 3}, {5, 6}}), 7, 1, 0, &unitBank);
  EXPECT_EQ(pending(), (Lines{"24", "6 b1 s0 len60", "6 b1 s1 len62", "6 b1 s2 len65", "6 b1 s3 len60",
                              "6 b1 s4 len62", "6 b1 s5 len65", "6 b1 s6 len60", "26"}));
}

// Only whole multis are sent: parts without their multi record (or a record
// without a part) would blank the unit's multi.
TEST_F(Sequences, MultiWritesSendBothPartsThenTheRecord) {
  // Slot 4 has all three pieces. Slot 5 lacks the record length and slot 6 the lower length, so
  // both are skipped, and slots 3 and 7 are empty. Only slot 4 is sent, to parts in banks 10 and
  // 15 and a record in bank 2.
  MultiPatchRecord record;
  record.upperLength = 50;
  record.lowerLength = 60;
  record.multiLength = 40;
  multiFile.setMultiPatch(4, record);
  record.multiLength = 0;
  multiFile.setMultiPatch(5, record);
  record.multiLength = 40;
  record.lowerLength = 0;
  multiFile.setMultiPatch(6, record);
  engine.writeMultis(multiFile, slots({{3, 7}}), 2, 0, &unitMulti);
  engine.setBurnAfterWrite(false);
  engine.writeMultisCycling(multiFile, slots({{4, 5}}), 2, 2, 8, &unitMulti);
  EXPECT_EQ(pending(), (Lines{"24", "6 b10 s0 len50", "6 b15 s0 len60", "34 b2 s0 len40", "20", "26",  //
                              "24", "6 b10 s8 len50", "6 b15 s8 len60", "34 b2 s8 len40",              //
                              "6 b10 s9 len50", "6 b15 s9 len60", "34 b2 s9 len40", "26"}));
}

TEST_F(Sequences, SwapCopyFavouritesAndTunings) {
  CorvaBank other{5, engine};
  // A swap sends the whole selection in one request, which prints as "1-2,7".
  engine.swapOnUnit(2, 40, slots({{1, 3}, {7, 8}}), unitBank);
  // A copy sends one request per range, and the destination moves on by each range's length: 10
  // for slots 1-2, then 12 for slot 5.
  engine.copyOnUnit(unitBank, slots({{1, 3}, {5, 6}}), other, 10);
  engine.copyOnUnit(unitMulti, slots({{4, 5}}), unitMulti, 0);
  FavouriteList favourites;
  favourites.assign({3, 4, 5});
  TuningStore tunings;
  const uint8_t table[8] = {};
  tunings.store(9, table, 8);
  tunings.store(2, table, 4);
  engine.readFavourites(favourites);
  engine.writeFavourites(favourites);
  // Favourite and tuning requests get no keep-silence or leave wrapper. The tables are read in
  // index order (0, 7, 31), and the stored ones are written in order 2 then 9 with their lengths.
  engine.readTunings({7, 0, 31}, tunings);
  engine.writeTunings(tunings);
  EXPECT_EQ(pending(), (Lines{"24",
                              "18 b2 p40 1-2,7",
                              "20",
                              "26",  //
                              "24",
                              "14 b5 s10 <b2 1-2",
                              "14 b5 s12 <b2 5",
                              "20",
                              "26",  //
                              "24",
                              "14 b129 s0 <b129 4",
                              "20",
                              "26",  //
                              "28",
                              "30 n3",
                              "36 t0",
                              "36 t7",
                              "36 t31",
                              "38 t2 len4",
                              "38 t9 len8"}));
}

// Target is the insert position. Inserts are the expected requests after their common "16 b2 "
// prefix.
struct MoveCase {
  int target;
  std::vector<SlotRange> selection;
  Lines inserts;
};

class MoveSequences : public Sequences, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveSequences, BlockMoveOfSeveralRangesBecomesInsertsInTurn) {
  const auto& c = GetParam();
  engine.moveOnUnit(2, c.target, slots(c.selection), unitBank);
  Lines expected{"24"};
  for (const auto& line : c.inserts) expected.push_back("16 b2 " + line);
  expected.insert(expected.end(), {"20", "26"});
  EXPECT_EQ(pending(), expected);
}

// Behind the block, the second insert names slot 4, because moving 2 and 3 ahead of position 10
// shifts slot 6 down by two. A range already at the target needs no insert of its own.
INSTANTIATE_TEST_SUITE_P(
    Moves, MoveSequences,
    ::testing::Values(MoveCase{0, {{2, 4}, {6, 7}}, {"p0 2-3", "p2 6"}},        // in front of the block
                      MoveCase{10, {{2, 4}, {6, 7}}, {"p10 2-3", "p10 4"}},     // behind it
                      MoveCase{5, {{2, 4}, {6, 7}}, {"p5 2-3", "p5 6"}},        // between its ranges
                      MoveCase{5, {{2, 3}, {5, 6}, {7, 8}}, {"p5 2", "p6 7"}},  // a range at the target stays
                      MoveCase{9, {{3, 5}}, {"p9 3-4"}}));                      // one range: one insert

}  // namespace
}  // namespace corvantide

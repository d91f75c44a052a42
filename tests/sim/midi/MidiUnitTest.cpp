// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "manager/protocol/ResponseParser.h"
#include "manager/protocol/Responses.h"
#include "sim/midi/MidiUnit.h"
#include "tests/sim/midi/HostEnd.h"

namespace corvantide {
namespace {

using sim::MidiUnit;
using sim::UnitEdition;
using testkit::Bytes;

// Each test gets a Grande unit at firmware 1802 and a HostEnd bound to it. unit is declared first,
// so it exists before host registers its sender.
class Unit : public ::testing::Test {
 protected:
  explicit Unit(UnitEdition edition = UnitEdition::Grande) : unit(edition, 1802), host(unit) {}

  juce::StringArray names(uint8_t bank) {
    const Bytes answer = host.request({2, 0, bank});
    if (answer.empty()) return {};
    // The first two answer bytes are skipped and the rest parsed as response code 3. A refused
    // request gives an empty answer and so an empty list.
    auto parsed = ParseResponse(3, answer.data() + 2, static_cast<int>(answer.size()) - 2);
    return dynamic_cast<RespGetPatchListMsg&>(*parsed.message).names;
  }
  // The names of the first n slots.
  std::vector<std::string> first(uint8_t bank, int n) {
    const auto all = names(bank);
    std::vector<std::string> some;
    for (int i = 0; i < n; ++i) some.push_back(all[i].toStdString());
    return some;
  }
  void rename(uint8_t bank, uint8_t slot, const std::string& name) {
    // A rename is command 8, 0, bank, slot, followed by the name bytes without a terminator. The
    // unit must echo 9, 0, bank, slot.
    Bytes request = {8, 0, bank, slot};
    request.insert(request.end(), name.begin(), name.end());
    ASSERT_EQ(host.request(request), (Bytes{9, 0, bank, slot}));
  }
  // Names slots 0..n-1 "0", "1", ... so moves are easy to read.
  void number(uint8_t bank, int n) {
    for (int i = 0; i < n; ++i) rename(bank, static_cast<uint8_t>(i), std::to_string(i));
  }

  MidiUnit unit;
  testkit::HostEnd host;
};

class SmallUnit : public Unit {
 protected:
  SmallUnit() : Unit(UnitEdition::Fullsize) {}
};

TEST_F(Unit, BankListAndIdentity) {
  const Bytes list = host.request({0, 0});
  auto parsed = ParseResponse(1, list.data() + 2, static_cast<int>(list.size()) - 2);
  const auto& banks = dynamic_cast<RespGetBankListMsg&>(*parsed.message).names;
  // There are 8 single banks, 10 part banks (upper parts 8..12, lower parts 13..17) and 5 multi
  // banks. That makes 23 names, so index 22 is the last multi bank.
  EXPECT_EQ(banks.size(), 8 + 10 + 5);
  EXPECT_EQ(banks[0], "Bank A");
  EXPECT_EQ(banks[22], "Multi 5");
  // The last byte of the identity answer is the edition byte: 3 here, and 1 for the Fullsize
  // fixture below.
  EXPECT_EQ(host.request({40, 0}), (Bytes{41, 0, 0x0A, 0x07, 3}));
}

TEST_F(SmallUnit, OnlySingleBanksWithoutMultis) {
  const Bytes list = host.request({0, 0});
  // Eight names joined by ':' and ended by one NUL make 56 bytes.
  EXPECT_EQ(std::string(list.begin() + 2, list.end()),
            std::string("Bank A:Bank B:Bank C:Bank D:Bank E:Bank F:Bank G:Bank H\0", 56));
  EXPECT_EQ(host.request({2, 0, 8}), Bytes{}) << "part banks are the Grande's";
  EXPECT_EQ(host.request({2, 0, 0x80}), Bytes{});
  EXPECT_EQ(host.request({32, 0, 0, 0}), Bytes{});
  // The part bank, the multi bank and command 32 are each refused silently and counted once.
  EXPECT_EQ(unit.counters().refused, 3);
  EXPECT_EQ(host.request({40, 0}).back(), 1);
}

TEST_F(Unit, PatchNamesAndBytes) {
  const Bytes answer = host.request({2, 0, 3});
  // The answer is 2 header bytes, 1 bank byte and 128 names of 18 bytes each. This is too long for
  // one frame, and HostEnd joins the slices.
  EXPECT_EQ(answer.size(), 2u + 1 + 128 * 18) << "a full list arrives in slices";
  const auto list = names(3);
  ASSERT_EQ(list.size(), 128);
  EXPECT_FALSE(list[0].isEmpty());
  EXPECT_LE(list[127].length(), 16);
  // Multi banks are addressed as 0x80 plus their index.
  EXPECT_EQ(names(0x82)[4], "Multi 3-5");

  const Bytes patch = host.request({4, 0, 3, 9});
  ASSERT_EQ(patch.size(), 4u + 2808);
  EXPECT_EQ(Bytes(patch.begin() + 4, patch.end()), unit.memory().patches[3][9]);
  // A patch record holds its name from byte 5, ended by a NUL.
  EXPECT_EQ(juce::String(reinterpret_cast<const char*>(patch.data() + 4 + 5)), list[9]);
  // Part-bank records are 2786 bytes, shorter than the 2808 of a single patch.
  EXPECT_EQ(host.request({4, 0, 12, 0}).size(), 4u + 2786) << "a multi's upper part";
  EXPECT_EQ(host.request({32, 0, 2, 4}).size(), 4u + 128);
}

TEST_F(Unit, DownloadsArriveInSlicesAndRefuseOversizedPatches) {
  // HostEnd cuts this 2812-byte payload into 22 slices of at most 128 bytes. One more byte makes a
  // 2809-byte patch, which the unit refuses by staying silent.
  Bytes request = {6, 0, 1, 5};
  for (int i = 0; i < 2808; ++i) request.push_back(static_cast<uint8_t>(i * 7));
  EXPECT_EQ(host.request(request), (Bytes{7, 0, 1, 5}));
  EXPECT_EQ(unit.memory().patches[1][5], Bytes(request.begin() + 4, request.end()));

  request.push_back(0);
  EXPECT_EQ(host.request(request), Bytes{});
}

TEST_F(Unit, RenameWritesTheTerminator) {
  // Sixteen characters fill bytes 5..20, and the terminator lands at byte 21. The later "Pad"
  // reads back without leftovers, and the 17-character name below is refused.
  rename(0, 1, "SixteenCharsLong");
  EXPECT_EQ(names(0)[1], "SixteenCharsLong");
  EXPECT_EQ(unit.memory().patches[0][1][21], 0);
  rename(0, 1, "Pad");
  EXPECT_EQ(names(0)[1], "Pad");
  rename(0x81, 0, "M");
  EXPECT_EQ(names(0x81)[0], "M");
  EXPECT_EQ(host.request({8,   0,   0,   1,   'S', 'e', 'v', 'e', 'n', 't', 'e',
                          'e', 'n', 'C', 'h', 'a', 'r', 's', 'L', 'o', 'n'}),
            Bytes{});
}

struct MoveCase {
  int target;
  Bytes selected;
  std::vector<std::string> order;  // names of slots 0..7 afterwards
};

class UnitInsert : public Unit, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(UnitInsert, MovesTheSelectionAsOneBlock) {
  number(0, 12);
  // An insert request is 16, 0, bank, target, then the selected slots. The block lands before the
  // old target slot. For example, target 5 with {2,3,6} leaves 0,1,4,5,7, and the block goes in
  // before 5, giving 0,1,4,2,3,6,5,7.
  Bytes request = {16, 0, 0, static_cast<uint8_t>(GetParam().target)};
  request.insert(request.end(), GetParam().selected.begin(), GetParam().selected.end());
  EXPECT_EQ(host.request(request), (Bytes{17, 0, 0, static_cast<uint8_t>(GetParam().target)}));
  EXPECT_EQ(first(0, 8), GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(Moves, UnitInsert,
                         ::testing::Values(MoveCase{0, {3, 4}, {"3", "4", "0", "1", "2", "5", "6", "7"}},
                                           MoveCase{5, {0, 1}, {"2", "3", "4", "0", "1", "5", "6", "7"}},
                                           MoveCase{5, {2, 3, 6}, {"0", "1", "4", "2", "3", "6", "5", "7"}},
                                           MoveCase{1, {2, 3, 6}, {"0", "2", "3", "6", "1", "4", "5", "7"}}));

TEST_F(Unit, SwapAndCover) {
  number(0, 8);
  EXPECT_EQ(host.request({18, 0, 0, 1, 0, 1}), (Bytes{19, 0, 0, 1}));  // overlapping: pairwise, ascending
  EXPECT_EQ(first(0, 4), (std::vector<std::string>{"1", "2", "0", "3"}));

  number(1, 4);
  // A cover request is 14, 0, target bank, target slot, then the source bank and its slots. Slots
  // 0 and 2 of bank 1 ("0" and "2") overwrite slots 5 and 6 of bank 0.
  EXPECT_EQ(host.request({14, 0, 0, 5, 1, 0, 2}), (Bytes{15, 0, 0, 5}));
  EXPECT_EQ(first(0, 7), (std::vector<std::string>{"1", "2", "0", "3", "4", "0", "2"}));
  EXPECT_EQ(host.request({14, 0, 0, 5, 0x81, 0}), Bytes{}) << "a single and a multi bank do not mix";
}

TEST_F(Unit, MultiMovesCarryBothParts) {
  // Multi slot 3 of multi bank 1 owns its parts in upper bank 9 and lower bank 14. Moving it to
  // slot 0 must carry both parts and the multi record together.
  const Bytes upper = unit.memory().patches[8 + 1][3];
  const Bytes lower = unit.memory().patches[13 + 1][3];
  const Bytes record = unit.memory().multis[1][3];
  EXPECT_EQ(host.request({16, 0, 0x81, 0, 3}), (Bytes{17, 0, 0x81, 0}));
  EXPECT_EQ(unit.memory().multis[1][0], record);
  EXPECT_EQ(unit.memory().patches[9][0], upper);
  EXPECT_EQ(unit.memory().patches[14][0], lower);
}

TEST_F(Unit, OnlyBurntDataSurvivesARestart) {
  const Bytes original = unit.memory().patches[0][0];
  rename(0, 0, "Unburnt");
  // restart keeps only what command 20 burnt. Renames made before a burn are lost, and so are
  // renames made after one.
  unit.restart();
  EXPECT_EQ(unit.memory().patches[0][0], original);

  rename(0, 0, "Burnt");
  EXPECT_EQ(host.request({20, 0}), (Bytes{21, 0}));
  rename(0, 1, "Later");
  unit.restart();
  EXPECT_EQ(first(0, 2)[0], "Burnt");
  EXPECT_NE(first(0, 2)[1], "Later");
}

TEST_F(Unit, SilenceFavouritesAndTunings) {
  // Command 24 silences the unit and 26 undoes it. Command 30 stores favourites that 28 returns
  // unchanged. Command 38 writes a 1024-byte tuning table at index 31 that 36 reads back, and
  // index 32 is refused.
  EXPECT_EQ(host.request({24, 0}), (Bytes{25, 0}));
  EXPECT_TRUE(unit.silent());
  EXPECT_EQ(host.request({26, 0}), (Bytes{27, 0}));
  EXPECT_FALSE(unit.silent());

  EXPECT_EQ(host.request({30, 0, 1, 0, 2, 1}), (Bytes{31, 0}));
  EXPECT_EQ(host.request({28, 0}), (Bytes{29, 0, 1, 0, 2, 1}));

  Bytes table = {38, 0, 31};
  table.resize(3 + 1024, 9);
  EXPECT_EQ(host.request(table), (Bytes{39, 0, 31}));
  EXPECT_EQ(host.request({36, 0, 31}).size(), 3u + 1024);
  EXPECT_EQ(host.request({36, 0, 32}), Bytes{});
}

TEST_F(Unit, Faults) {
  unit.faults().mute.insert(24);
  unit.faults().wrongArgs.insert(4);
  unit.faults().editionByte = 0;
  EXPECT_EQ(host.request({24, 0}), Bytes{});
  // With wrongArgs set for command 4, the answer carries bank code 0 in place of the requested 1.
  EXPECT_EQ(host.request({4, 0, 1, 2})[2], 0) << "bank code 1 answered as 0";
  EXPECT_EQ(host.request({40, 0}).back(), 0);

  // The frame is built with false as frameOf's second argument and must be counted as a bad frame,
  // not answered.
  const Bytes damaged = testkit::frameOf({26, 0}, false);
  unit.receive(damaged.data(), damaged.size());
  EXPECT_EQ(unit.counters().badFrames, 1);
}

TEST_F(Unit, StateSurvivesInAFolder) {
  // The folder path is fixed and shared between runs, so it is cleared first.
  const auto folder = std::filesystem::temp_directory_path() / "corvantide-unit-state";
  std::filesystem::remove_all(folder);
  rename(2, 2, "Kept");
  host.request({20, 0});
  rename(2, 3, "Unburnt");
  ASSERT_TRUE(unit.save(folder));

  MidiUnit other(UnitEdition::Grande, 1802);
  ASSERT_TRUE(other.load(folder));
  // load restores the current memory, unburnt rename included. A restart then falls back to the
  // burnt state.
  EXPECT_EQ(other.memory().patches[2], unit.memory().patches[2]);
  other.restart();
  EXPECT_EQ(sim::recordName(other.memory().patches[2][2], 5), "Kept");
  EXPECT_NE(sim::recordName(other.memory().patches[2][3], 5), "Unburnt");

  // If flash.bin is cut to 100 bytes, load must fail.
  std::filesystem::resize_file(folder / "flash.bin", 100);
  EXPECT_FALSE(other.load(folder));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace corvantide

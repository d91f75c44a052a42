// SPDX-License-Identifier: GPL-3.0-or-later
// Find, duplicates and compare over bank prints, and the name index that
// spares reading every bank again.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "files/PathNames.h"
#include "manager/data/BankArchive.h"
#include "manager/data/NameIndex.h"
#include "manager/data/NamePattern.h"
#include "manager/data/NameTable.h"
#include "manager/data/SlotSearch.h"
#include "tests/manager/data/TestPatches.h"

namespace corvantide {
namespace {

// text is the search pattern, name is the slot name, and matches is the expected result.
struct PatternCase {
  const char* text;
  const char* name;
  bool matches;
};

class Patterns : public testing::TestWithParam<PatternCase> {};

TEST_P(Patterns, ContainTheTextInAnyCaseWithWildcards) {
  EXPECT_EQ(nameMatches(GetParam().text, GetParam().name), GetParam().matches);
}

// Matching looks for the pattern anywhere in the name, ignoring case, where * stands for any run
// of characters and ? for exactly one. So "w?p" fails on "Warm Pad", since no single character
// lies between a w and a p. "*" matches even an empty name. The last case, many stars against a
// long run of a with a final b that never occurs, must still end with false.
INSTANTIATE_TEST_SUITE_P(Table, Patterns,
                         testing::Values(PatternCase{"pad", "Warm Pad 1", true},
                                         PatternCase{"PAD", "warm pad", true},
                                         PatternCase{"w*p?d", "Warm Pad", true},
                                         PatternCase{"w?p", "Warm Pad", false}, PatternCase{"*", "", true},
                                         PatternCase{"pads", "Warm Pad", false},
                                         PatternCase{"a*a*a*a*b", "aaaaaaaaaaaaaaaa", false}));

TEST(SoundPrints, EqualForRenamedCopiesAndDifferentForOneChangedByte) {
  CorvaDat bank;
  testkit::putPatch(bank, 0, "Lead");
  testkit::putPatch(bank, 1, "Lead renamed");
  auto changed = testkit::makePatch("Lead");
  changed[40] ^= 1;
  bank.setPatch(2, changed.data(), static_cast<int>(changed.size()));
  testkit::putPatch(bank, 3, "Lead", 63);  // one byte shorter
  // A sound print leaves the name out: the renamed copy prints the same, while one flipped bit at
  // byte 40 or a patch of 63 bytes instead of 64 prints differently.
  const auto print = printOf(bank, "x");
  EXPECT_EQ(print.slots[0].sound, print.slots[1].sound);
  EXPECT_NE(print.slots[0].sound, print.slots[2].sound);
  EXPECT_NE(print.slots[0].sound, print.slots[3].sound);

  MultiCorvaDat multi;
  testkit::putMulti(multi, 0, "Duo");
  testkit::putMulti(multi, 1, "Duo");
  // For a multi, renaming it together with its part names keeps the print, while one flipped bit
  // in the lower part, stored as slot 2, changes it.
  multi.renameWithParts(1, {"Other", "Other-U", "Other-L"});
  auto record = std::make_unique<MultiPatchRecord>();
  multi.getMultiPatch(0, *record);
  record->lower[30] ^= 1;
  multi.setMultiPatch(2, *record);
  const auto multiPrint = printOf(multi, "m");
  EXPECT_EQ(multiPrint.slots[0].sound, multiPrint.slots[1].sound);
  EXPECT_NE(multiPrint.slots[0].sound, multiPrint.slots[2].sound);
}

// A bank is built from (name, number) pairs, and an empty name leaves that slot unset. The number
// goes into the patch bytes, so equal numbers give equal sounds whatever the names.
BankPrint printWith(const std::vector<std::pair<std::string, uint8_t>>& slots, const std::string& label) {
  CorvaDat bank;
  for (size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].first.empty()) continue;
    auto bytes = testkit::makePatch(slots[i].first, 64, slots[i].second);
    bank.setPatch(static_cast<int>(i), bytes.data(), 64);
  }
  return printOf(bank, label);
}

TEST(SlotSearch, DuplicatesGroupSameSoundsAndSameNamesWithOtherSounds) {
  // "Bass" and "Bass copy" share number 1, so they form the one same-sound group of two. "Lead"
  // and "lead" have different numbers, 2 and 9, but their names match ignoring case, so they form
  // the one same-name group, with bank a's slot listed first.
  const auto a = printWith({{"Bass", 1}, {"Lead", 2}, {"Pad", 3}}, "a");
  const auto b = printWith({{"Bass copy", 1}, {"lead", 9}, {"Keys", 4}}, "b");
  const auto groups = findDuplicates({&a, &b});
  ASSERT_EQ(groups.sameSound.size(), 1u);
  EXPECT_EQ(groups.sameSound[0].size(), 2u);
  EXPECT_EQ(groups.sameSound[0][1].name, "Bass copy");
  ASSERT_EQ(groups.sameName.size(), 1u);
  EXPECT_EQ(groups.sameName[0][0].name, "Lead");
  // Slot 0 of bank a (Bass) has one copy in bank b; slot 2 (Pad, number 3) has none.
  EXPECT_EQ(otherCopies({&a, &b}, "a", 0).size(), 1u);
  EXPECT_TRUE(otherCopies({&a, &b}, "a", 2).empty());
}

TEST(SlotSearch, CompareNamesWhatWasAddedRemovedRenamedOrChanged) {
  const auto before = printWith({{"Bass", 1}, {"Lead", 2}, {"Pad", 3}, {"", 0}, {"Same", 5}}, "x");
  const auto after = printWith({{"", 0}, {"Lead 2", 2}, {"Pad", 7}, {"New", 4}, {"Same", 5}}, "x");
  // Going slot by slot: slot 0 held Bass and is now empty, so Removed. Slot 1 keeps its sound
  // under a new name, so Renamed. Slot 2 keeps its name with a new sound, so Changed. Slot 3 was
  // empty and now holds New, so Added. Slot 4 is unchanged and not listed, giving four differences
  // in slot order.
  const auto differences = compareBanks(before, after, "A");
  ASSERT_EQ(differences.size(), 4u);
  const std::vector<SlotChange> expected{SlotChange::Removed, SlotChange::Renamed, SlotChange::Changed,
                                         SlotChange::Added};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(differences[i].slot, static_cast<int>(i));
    EXPECT_EQ(differences[i].change, expected[i]) << i;
  }
  EXPECT_EQ(differences[1].before, "Lead");
  EXPECT_EQ(differences[1].after, "Lead 2");
}

// The fixture keeps the bank root and the index file under one scratch folder. write() stores a
// single bank with the given names at a path under the root, creating any folders it needs.
class Index : public testing::Test {
 protected:
  std::filesystem::path root() const { return pathFromText(scratch.path("Patch")); }
  std::filesystem::path indexFile() const { return pathFromText(scratch.path("state/name-index")); }
  void write(const std::string& relative, const std::vector<std::string>& names) {
    CorvaDat bank;
    for (size_t i = 0; i < names.size(); ++i) testkit::putPatch(bank, static_cast<int>(i), names[i]);
    std::filesystem::create_directories((root() / relative).parent_path());
    writeSingleBankFile(bank, textOf(root() / relative));
  }
  std::vector<SlotRef> find(const NameTable& banks, const std::string& text) {
    return findByName(banks, text);
  }
  testkit::ScratchFolder scratch;
};

TEST_F(Index, ReadsOnlyWhatChangedAndFindsInEveryBankUnderTheFolder) {
  write("a.corva", {"Warm Pad", "Bass"});
  write("User/deep/b.corva", {"Pad Two"});
  write("Packs/c.corvamulti", {});
  {
    MultiCorvaDat multi;
    testkit::putMulti(multi, 4, "Pad Duo");
    writeMultiBankFile(multi, textOf(root() / "Packs/c.corvamulti"));
  }
  std::ofstream(root() / "broken.corva") << "no archive";
  NameIndex index(indexFile());
  ScanCounts counts;
  auto banks = index.scan(root(), &counts);
  // Three banks are read, including the empty single bank and the multi. broken.corva is not an
  // archive, so it counts as unreadable rather than read.
  EXPECT_EQ(counts.read, 3);
  EXPECT_EQ(counts.unreadable, 1);
  const auto found = find(banks, "pad");
  // "pad" matches Warm Pad, Pad Two and Pad Duo. Pad Duo, from the multi in Packs, comes first,
  // and the last result is in slot 0.
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].name, "Pad Duo");
  EXPECT_EQ(found[2].slot, 0);

  // A new NameIndex on the same index file reads no bank again, since all three are known and
  // unchanged.
  banks = NameIndex(indexFile()).scan(root(), &counts);
  EXPECT_EQ(counts.read, 0);
  EXPECT_EQ(counts.known, 3);
  EXPECT_EQ(find(banks, "pad").size(), 3u);

  write("a.corva", {"Cold Lead"});
  std::filesystem::remove(root() / "User/deep/b.corva");
  // Only the rewritten a.corva is read. The deleted bank drops out, leaving Pad Duo as the only
  // pad, and the new Cold Lead is found.
  banks = NameIndex(indexFile()).scan(root(), &counts);
  EXPECT_EQ(counts.read, 1);
  EXPECT_EQ(find(banks, "pad").size(), 1u);
  EXPECT_EQ(find(banks, "cold").size(), 1u);

  // The file that is no bank is not read again while it stays as it is.
  EXPECT_EQ(counts.unreadable, 1);
  // Two readable banks remain: a.corva, which was read, and the multi, which was known.
  EXPECT_EQ(counts.read + counts.known, 2);

  // A damaged index is read as none: every bank is read again.
  std::ofstream(indexFile(), std::ios::binary | std::ios::trunc) << "CVNIDX2\ngarbage";
  banks = NameIndex(indexFile()).scan(root(), &counts);
  // The overwritten index is rejected, so both remaining banks are read again.
  EXPECT_EQ(counts.read, 2);
  EXPECT_EQ(find(banks, "cold").size(), 1u);
}

// A scan told to stop (the window closing) gives no banks and leaves the
// index file as it was, so that the next scan does not take a part for all.
TEST_F(Index, AStoppedScanGivesNothingAndKeepsTheIndexFile) {
  write("a.corva", {"Warm Pad"});
  // The stop flag is already set, so the scan gives up at once, reads nothing and writes no index
  // file.
  const std::atomic<bool> stop{true};
  ScanCounts counts;
  EXPECT_EQ(NameIndex(indexFile()).scan(root(), &counts, &stop).bankCount(), 0u);
  EXPECT_EQ(counts.read, 0);
  EXPECT_FALSE(std::filesystem::exists(indexFile()));

  // A full scan writes the index file; its size is the measure that the stopped scan after it must
  // leave unchanged.
  NameIndex(indexFile()).scan(root());
  const auto before = std::filesystem::file_size(indexFile());
  write("b.corva", {"Bass", "Pad Two"});
  EXPECT_EQ(NameIndex(indexFile()).scan(root(), &counts, &stop).bankCount(), 0u);
  EXPECT_EQ(std::filesystem::file_size(indexFile()), before);
  // A full scan after the stopped one finds both pads, Warm Pad and Pad Two, so the stopped scan
  // lost nothing.
  EXPECT_EQ(find(NameIndex(indexFile()).scan(root()), "pad").size(), 2u);
}

// The index's table is taken only whole: a table cut short or with an offset
// outside it is refused, never read past its end.
TEST(NameTables, AreTakenOnlyWhenEveryOffsetLiesInside) {
  NameTableBuilder builder;
  // The second number given to addBank is what bank(0).modified reports. Bank c leaves slot 0
  // empty, so only Copy, in its slot 1, enters the table.
  builder.addBank("/p/a.corva", 10, 20, printWith({{"Warm Pad", 1}, {"Bass", 2}}, "a"));
  builder.addUnreadable("/p/b.corva", 3, 4);
  builder.addBank("/p/c.corva", 5, 6, printWith({{"", 0}, {"Copy", 1}}, "c"));
  const auto built = builder.finish();
  const std::vector<uint8_t> good(built.bytes().begin(), built.bytes().end());
  const auto table = NameTable::fromBytes(good);
  ASSERT_TRUE(table);
  ASSERT_EQ(table->bankCount(), 3u);
  EXPECT_EQ(table->bank(0).path, "/p/a.corva");
  EXPECT_EQ(table->bank(0).modified, 20);
  // Slot rows are numbered across the whole table, and lowered holds the lower-case name that the
  // search uses. prints() has two entries, one per readable bank, because the unreadable bank has
  // none.
  EXPECT_FALSE(table->bank(1).readable);
  EXPECT_EQ(table->slot(1).name, "Bass");
  EXPECT_EQ(table->slot(0).lowered, "warm pad");
  EXPECT_EQ(findByName(*table, "w?rm").size(), 1u);
  EXPECT_EQ(table->prints().size(), 2u);
  // Warm Pad in a.corva and Copy in c.corva were built with the same number, so each is the
  // other's copy; Bass has no copy.
  const auto copies = otherCopies(*table, "/p/a.corva", 0);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].location, "/p/c.corva");
  EXPECT_EQ(copies[0].slot, 1);
  EXPECT_TRUE(otherCopies(*table, "/p/a.corva", 1).empty());

  // Offsets in the layout: a header of 24 bytes, bank rows of 32, slot rows of 16.
  constexpr size_t kBank = 24, kSlot = 24 + 3 * 32;
  struct Damage {
    const char* what;
    size_t at;
    uint8_t value;
  };
  // Each damage changes one byte: a count, a length, an offset or a slot number made to point
  // outside the table or hold a value the table does not allow, or a flag set to 2. fromBytes must
  // refuse every one of them, and it must refuse the table cut by its last byte too.
  for (const auto& damage : {Damage{"bank count", 8, 4}, Damage{"path length", kBank + 20, 200},
                             Damage{"first slot row", kBank + 64 + 24, 1},
                             Damage{"slot count", kBank + 28, 3}, Damage{"name offset", kSlot + 8, 250},
                             Damage{"slot number", kSlot + 12, 128}, Damage{"multi flag", kBank + 30, 2}}) {
    auto bytes = good;
    bytes[damage.at] = damage.value;
    EXPECT_FALSE(NameTable::fromBytes(bytes)) << damage.what;
  }
  EXPECT_FALSE(NameTable::fromBytes({good.begin(), good.end() - 1}));
}

// The table's search (one pass through all names) finds what a search of
// every name finds, bank by bank and slot by slot.
TEST(NameTables, FindWhatASearchOfEveryNameFinds) {
  // The table holds an unreadable bank between a and b, and it must not shift the results. The
  // patterns cover the empty one, "*", "?", wildcards, a name that contains "*1", and a text found
  // nowhere, and each result must match location, slot and name in the same order.
  const auto a = printWith({{"Warm Pad", 1}, {"", 0}, {"Pad Pad", 2}, {"Bass*1", 3}}, "/p/a.corva");
  const auto b = printWith({{"warm pad", 4}, {"Padding", 5}, {"X", 6}}, "/p/b.corva");
  const auto c = printWith({{"Dark Pad", 7}}, "/p/c.corva");
  NameTableBuilder builder;
  builder.addBank(a.label, 1, 1, a);
  builder.addUnreadable("/p/broken.corva", 1, 1);
  builder.addBank(b.label, 1, 1, b);
  builder.addBank(c.label, 1, 1, c);
  const auto table = builder.finish();
  for (const char* text :
       {"pad", "PAD", "p?d", "*", "", "w*d", "pad pad", "s*1", "bass*1", "x", "d", "zz", "?"}) {
    SCOPED_TRACE(text);
    const auto expected = findByName({&a, &b, &c}, text);
    const auto found = findByName(table, text);
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].location, expected[i].location);
      EXPECT_EQ(found[i].slot, expected[i].slot);
      EXPECT_EQ(found[i].name, expected[i].name);
    }
  }
}

}  // namespace
}  // namespace corvantide

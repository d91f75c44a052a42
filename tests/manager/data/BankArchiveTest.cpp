// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/BankArchive.h"
#include "manager/data/BankFileChange.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/LittleEndian.h"
#include "manager/data/CorvaDat.h"
#include "manager/data/MultiCorvaDat.h"
#include "tests/manager/data/TestPatches.h"
#ifndef _WIN32
#include "tests/support/FullDisk.h"
#endif

namespace corvantide {
namespace {

using testkit::makePatch;
using testkit::putMulti;
using testkit::putPatch;

// One entry's local header as it lies in the file: the compression method, the packed time and
// date fields, and the entry's stored bytes as they are written, which for method 0 are the entry
// content itself.
struct LocalHeader {
  std::string name;
  int method;
  uint16_t time;
  uint16_t date;
  std::vector<uint8_t> content;
};

// Reads a little-endian value at a byte offset; the caller keeps at + 2 (or at + 4 for u32) within
// the block, and localHeaders checks this only for the fixed 30-byte part.
uint16_t u16(const juce::MemoryBlock& b, size_t at) {
  return ReadLe16(static_cast<const char*>(b.getData()) + at);
}
uint32_t u32(const juce::MemoryBlock& b, size_t at) {
  return ReadLe32(static_cast<const char*>(b.getData()) + at);
}

// Walks the local entry headers of an archive as they lie in the file.
std::vector<LocalHeader> localHeaders(const juce::MemoryBlock& bytes) {
  std::vector<LocalHeader> out;
  size_t at = 0;
  // A local header has a fixed 30-byte part and begins with the zip signature 0x04034b50, so the
  // walk stops at the central directory or at a cut file. The fields used are the method at 8,
  // time at 10, date at 12, stored size at 18, name length at 26 and extra length at 28.
  while (at + 30 <= bytes.getSize() && u32(bytes, at) == 0x04034b50) {
    const size_t nameLength = u16(bytes, at + 26);
    const size_t extra = u16(bytes, at + 28);
    const size_t size = u32(bytes, at + 18);
    LocalHeader h;
    h.method = u16(bytes, at + 8);
    h.time = u16(bytes, at + 10);
    h.date = u16(bytes, at + 12);
    h.name = std::string(static_cast<const char*>(bytes.getData()) + at + 30, nameLength);
    const auto* data = static_cast<const uint8_t*>(bytes.getData()) + at + 30 + nameLength + extra;
    h.content.assign(data, data + size);
    out.push_back(h);
    // The next header follows the data directly: for "list.xml" (8 bytes of name), no extra field
    // and 100 bytes of content, the walk moves on by 30 + 8 + 0 + 100 = 138 bytes.
    at += 30 + nameLength + extra + size;
  }
  return out;
}

// Names in file order, which is the order the writer put the entries in.
std::vector<std::string> entryNames(const std::vector<LocalHeader>& headers) {
  std::vector<std::string> names;
  for (const auto& h : headers) names.push_back(h.name);
  return names;
}

juce::MemoryBlock fileBytes(const juce::File& file) {
  juce::MemoryBlock block;
  file.loadFileAsData(block);
  return block;
}

// An archive with the given entries, written by the test itself.
juce::MemoryBlock archiveOf(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries,
                            int compression = 0) {
  // The stream keeps its own copy of the content, and every entry gets time 0, so the bytes do not
  // vary from run to run; compression 0 stores the entries, while 9 deflates them.
  juce::ZipFile::Builder builder;
  for (const auto& [name, content] : entries)
    builder.addEntry(new juce::MemoryInputStream(content.data(), content.size(), true), compression, name,
                     juce::Time(0));
  return serialiseArchive(builder);
}

TEST(SingleBankFile, EntriesAreStoredInSlotOrderWithTheIndexLast) {
  testkit::ScratchFolder scratch;
  CorvaDat bank;
  // Slots are put in out of order so that the expected slot order comes from the writer, not from
  // the insertion order.
  putPatch(bank, 0x7f, "Last", 100);
  putPatch(bank, 0x0a, "Brass Lead", 2808);
  putPatch(bank, 0x00, "", 30);
  ASSERT_TRUE(writeSingleBankFile(bank, scratch.path("b.corva")));

  const auto bytes = fileBytes(scratch.file("b.corva"));
  const auto headers = localHeaders(bytes);
  // Each entry is named with two lowercase hex digits for the slot followed by the patch name; an
  // empty name gives "00.patch", and the index comes after every patch.
  EXPECT_EQ(entryNames(headers),
            (std::vector<std::string>{"00.patch", "0aBrass Lead.patch", "7fLast.patch", "list.xml"}));
  const juce::Time epoch(0);
  for (const auto& h : headers) {
    EXPECT_EQ(h.method, 0) << h.name;
    // The expected fields are built from juce::Time(0) in local time, with juce's zero-based month
    // raised by one. They therefore match the writer's fixed timestamp in any time zone.
    EXPECT_EQ(h.time, static_cast<uint16_t>(epoch.getSeconds() + (epoch.getMinutes() << 5) +
                                            (epoch.getHours() << 11)));
    EXPECT_EQ(h.date, static_cast<uint16_t>(epoch.getDayOfMonth() + ((epoch.getMonth() + 1) << 5) +
                                            ((epoch.getYear() - 1980) << 9)));
  }
  // The entry is stored, so its bytes compare equal to the patch exactly as put.
  EXPECT_EQ(headers[1].content, makePatch("Brass Lead", 2808));

  const std::string index(headers[3].content.begin(), headers[3].content.end());
  EXPECT_EQ(index.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
  // In the index each patch gives its entry stem and its slot in decimal: 0x0a gives id 10 and
  // 0x7f gives id 127.
  EXPECT_NE(index.find("<patch name=\"00\" id=\"0\"/>"), std::string::npos);
  EXPECT_NE(index.find("<patch name=\"0aBrass Lead\" id=\"10\"/>"), std::string::npos);
  EXPECT_NE(index.find("<patch name=\"7fLast\" id=\"127\"/>"), std::string::npos);
  EXPECT_EQ(index.find('\0'), std::string::npos);  // no terminating zero byte

  // Writing the same bank again gives the same bytes.
  ASSERT_TRUE(writeSingleBankFile(bank, scratch.path("c.corva")));
  // Fixed order and fixed timestamps make the output byte-for-byte repeatable.
  EXPECT_EQ(fileBytes(scratch.file("c.corva")), bytes);
}

TEST(SingleBankFile, RoundTripAndRenameChangesTheEntryName) {
  testkit::ScratchFolder scratch;
  const auto path = scratch.path("r.corva");
  ASSERT_TRUE(createEmptyBankFile(path));
  CorvaDat bank;
  bank.load(path);
  putPatch(bank, 5, "Before", 700);
  // No save call is made, yet the file already holds the renamed entry: changes to a loaded bank
  // reach its path, and the old entry name "05Before.patch" is gone.
  bank.setName(5, "After");

  const auto names = entryNames(localHeaders(fileBytes(scratch.file("r.corva"))));
  EXPECT_EQ(names, (std::vector<std::string>{"05After.patch", "list.xml"}));
  CorvaDat copy;
  copy.load(path);
  EXPECT_EQ(copy.getName(5), "After");
  // getPatch with no buffer gives the patch length, 700 as put.
  EXPECT_EQ(copy.getPatch(5, nullptr), 700);
  EXPECT_EQ(copy.countPresent(), 1);
}

TEST(SingleBankFile, PathDividersInNamesDoNotReachEntryNames) {
  CorvaDat bank;
  putPatch(bank, 1, "../a\\b");
  juce::ZipFile::Builder builder;
  addSingleBankEntries(builder, bank);
  // Both slash and backslash become underscores, so the entry cannot name a folder, while the bank
  // itself keeps the name unchanged.
  EXPECT_EQ(localHeaders(serialiseArchive(builder))[0].name, "01.._a_b.patch");
  EXPECT_EQ(bank.getName(1), "../a\\b");
}

struct EntryNameCase {
  const char* entryName;
  int slot;  // -1: skipped
  // Labels each instance with a readable version of its entry name.
  friend void PrintTo(const EntryNameCase& c, std::ostream* os) { *os << testkit::label(c.entryName); }
};

class SlotDigitsOnReading : public testing::TestWithParam<EntryNameCase> {};

// The slot comes from the first two characters read as hex in either case. The ".patch" ending is
// not needed ("3a" gives 58), 0x80 = 128 lies past slot 127, "7" is too short, and a leading space
// or a non-hex letter rejects the entry. The name "P" comes from the patch bytes, not from the
// entry name.
TEST_P(SlotDigitsOnReading, OnlyTwoHexDigitsUpTo7fNameASlot) {
  const auto& c = GetParam();
  const auto bytes = archiveOf({{c.entryName, makePatch("P", 40)}});
  CorvaDat bank;
  readSingleBankBytes(bank, bytes.getData(), bytes.getSize());
  EXPECT_EQ(bank.countPresent(), c.slot < 0 ? 0 : 1);
  if (c.slot >= 0) {
    EXPECT_EQ(bank.getName(c.slot), "P");
  }
}

INSTANTIATE_TEST_SUITE_P(Names, SlotDigitsOnReading,
                         testing::Values(EntryNameCase{"00x.patch", 0}, EntryNameCase{"7fFoo.patch", 127},
                                         EntryNameCase{"7F.patch", 127}, EntryNameCase{"3a", 58},
                                         EntryNameCase{"80Foo.patch", -1}, EntryNameCase{"zzFoo.patch", -1},
                                         EntryNameCase{"7", -1}, EntryNameCase{" 7x.patch", -1},
                                         EntryNameCase{"list.xml", -1}));

// A patch one byte over kPatchCapacity is skipped, and so is an empty entry. Two entries for slot
// 3 are both read in archive order, so the second one, "Second" with length 50, is what stays.
TEST(SingleBankFile, EntriesLargerThanASlotOrEmptyAreSkippedAndLaterEntriesWin) {
  const auto bytes = archiveOf({{"01big.patch", makePatch("Big", kPatchCapacity + 1)},
                                {"02empty.patch", {}},
                                {"03a.patch", makePatch("First", 40)},
                                {"03b.patch", makePatch("Second", 50)}});
  CorvaDat bank;
  readSingleBankBytes(bank, bytes.getData(), bytes.getSize());
  EXPECT_FALSE(bank.isPresent(1));
  EXPECT_FALSE(bank.isPresent(2));
  EXPECT_EQ(bank.getName(3), "Second");
  EXPECT_EQ(bank.getPatch(3, nullptr), 50);
}

TEST(SingleBankFile, CompressedEntriesAreReadButNotTrustedForSize) {
  // 100000 zero bytes deflate to a few hundred: the reader stops at the slot's room.
  const auto bytes =
      archiveOf({{"01bomb.patch", std::vector<uint8_t>(100000, 0)}, {"02ok.patch", makePatch("Ok")}}, 9);
  // Level 9 deflates the entries.
  CorvaDat bank;
  readSingleBankBytes(bank, bytes.getData(), bytes.getSize());
  // Slot 1 stays empty because its content runs past the slot's room; the entry after it is still
  // read.
  EXPECT_FALSE(bank.isPresent(1));
  EXPECT_EQ(bank.getName(2), "Ok");
}

// A file that is there but cannot be read whole is never taken for an empty
// bank: the load fails and leaves the bank without a path, so nothing is ever
// saved over it. Nothing at the path is an empty bank of that path.
TEST(SingleBankFile, BrokenFilesFailToLoadAndAreNeverWritten) {
  testkit::ScratchFolder scratch;
  CorvaDat good;
  for (int i = 0; i < 4; ++i) putPatch(good, i, "g");
  juce::ZipFile::Builder builder;
  addSingleBankEntries(builder, good);
  auto archive = serialiseArchive(builder);

  // Text that is no archive, the first half of a real archive, all but its last byte, one zero
  // byte past kMaxBankFileBytes, and an empty file.
  const std::vector<juce::MemoryBlock> broken = {
      juce::MemoryBlock("this is not an archive", 22),
      juce::MemoryBlock(archive.getData(), archive.getSize() / 2),          // cut: no directory
      juce::MemoryBlock(archive.getData(), archive.getSize() - 1),          // cut in the end record
      juce::MemoryBlock(static_cast<size_t>(kMaxBankFileBytes) + 1, true),  // over the limit
      juce::MemoryBlock(),
  };
  for (size_t i = 0; i < broken.size(); ++i) {
    // Each case overwrites the same file in binary mode, so the size check below compares against
    // exactly these bytes.
    std::ofstream(scratch.path("x.corva"), std::ios::binary | std::ios::trunc)
        .write(static_cast<const char*>(broken[i].getData()),
               static_cast<std::streamsize>(broken[i].getSize()));
    CorvaDat bank;
    // A stale patch is put in first, so the test shows that a failed load also empties the bank.
    putPatch(bank, 9, "stale");
    std::string reason;
    EXPECT_EQ(bank.load(scratch.path("x.corva"), &reason), -1) << i;
    EXPECT_FALSE(reason.empty()) << i;
    EXPECT_EQ(bank.countPresent(), 0) << i;
    EXPECT_EQ(bank.getFilePath(), "") << i;
    // With no path left, save reports kNoPath instead of writing.
    EXPECT_EQ(bank.save(), kNoPath) << i;
    // An unchanged size shows that neither the load nor the save wrote to the file.
    EXPECT_EQ(scratch.file("x.corva").getSize(), static_cast<int64_t>(broken[i].getSize())) << i;
  }

  CorvaDat fresh;
  // A path with no file behind it loads as an empty bank, returns 0 and keeps the path for later
  // saves.
  EXPECT_EQ(fresh.load(scratch.path("new.corva")), 0);
  EXPECT_EQ(fresh.getFilePath(), scratch.path("new.corva"));
}

TEST(MultiBankFile, EntriesPerSlotAreUpperLowerMultiAndOnlyPresentParts) {
  MultiCorvaDat bank;
  putMulti(bank, 0, "One");
  putMulti(bank, 3, "Two");
  // Removing slot 3's upper part drops its U_ entry. Within a slot, entries are written upper,
  // lower, then the multi record, each with a U_, L_ or M_ tag ahead of the hex slot.
  bank.upperBank().setPatch(3, nullptr, 0);
  juce::ZipFile::Builder builder;
  addMultiBankEntries(builder, bank);
  const auto bytes = serialiseArchive(builder);
  EXPECT_EQ(entryNames(localHeaders(bytes)),
            (std::vector<std::string>{"U_00One-U.patch", "L_00One-L.patch", "M_00One.patch",
                                      "L_03Two-L.patch", "M_03Two.patch"}));

  MultiCorvaDat copy;
  readMultiBankBytes(copy, bytes.getData(), bytes.getSize());
  EXPECT_EQ(copy.getName(0), "One");
  EXPECT_EQ(copy.getUpperName(0), "One-U");
  EXPECT_EQ(copy.getLowerName(3), "Two-L");
  EXPECT_FALSE(copy.upperBank().isPresent(3));
  // Slot 3, which has no upper part, is not counted by countFilled, so only slot 0 counts.
  EXPECT_EQ(copy.countFilled(), 1);
}

TEST(MultiBankFile, ReaderSkipsUnknownTagsBadDigitsAndOversizedParts) {
  // An unknown tag X_, non-hex digits, an upper part one byte over kMultiPartCapacity and a record
  // one byte over kMultiRecordCapacity are all skipped. Parts exactly at capacity are kept, and
  // "7F" reads as slot 127.
  const auto bytes = archiveOf({{"X_01a.patch", makePatch("x", 30)},
                                {"U_zz.patch", makePatch("x", 30)},
                                {"U_02big.patch", makePatch("big", kMultiPartCapacity + 1)},
                                {"M_02big.patch", std::vector<uint8_t>(kMultiRecordCapacity + 1, 1)},
                                {"L_7Fok.patch", makePatch("low", kMultiPartCapacity)},
                                {"M_7F.patch", testkit::makeMultiRecord("multi", kMultiRecordCapacity)}});
  MultiCorvaDat bank;
  readMultiBankBytes(bank, bytes.getData(), bytes.getSize());
  EXPECT_FALSE(bank.upperBank().isPresent(1));
  EXPECT_FALSE(bank.upperBank().isPresent(2));
  EXPECT_FALSE(bank.isRecordPresent(2));
  EXPECT_EQ(bank.getLowerName(127), "low");
  EXPECT_EQ(bank.getName(127), "multi");
}

TEST(BankFolders, BanksReadBackFromTheirFolderOnly) {
  CorvaDat a;
  putPatch(a, 1, "InA");
  MultiCorvaDat m;
  putMulti(m, 2, "InM1");
  juce::ZipFile::Builder builder;
  // Each bank's entries get their folder's prefix, so several banks can share one archive.
  addSingleBankEntries(builder, a, "A/");
  addMultiBankEntries(builder, m, "M1/");
  const auto bytes = serialiseArchive(builder);
  EXPECT_EQ(entryNames(localHeaders(bytes))[0], "A/01InA.patch");

  // The stream reads the block without copying it, so the bytes must outlive the archive.
  juce::MemoryInputStream stream(bytes, false);
  juce::ZipFile archive(stream);
  CorvaDat readA, readB;
  MultiCorvaDat readM;
  readSingleBankEntries(archive, readA, "A/");
  // Reading a folder that has no entries leaves the bank empty rather than failing.
  readSingleBankEntries(archive, readB, "B/");
  readMultiBankEntries(archive, readM, "M1/");
  EXPECT_EQ(readA.getName(1), "InA");
  EXPECT_EQ(readB.countPresent(), 0);
  EXPECT_EQ(readM.getName(2), "InM1");
}

TEST(EmptyBankFile, ReplacesAnExistingBankAndLeavesOtherFilesAlone) {
  testkit::ScratchFolder scratch;
  CorvaDat full;
  putPatch(full, 0, "Gone");
  ASSERT_TRUE(writeSingleBankFile(full, scratch.path("e.corva")));
  // Making an empty bank over an existing one leaves only the index.
  EXPECT_TRUE(createEmptyBankFile(scratch.path("e.corva")));
  EXPECT_EQ(entryNames(localHeaders(fileBytes(scratch.file("e.corva")))),
            (std::vector<std::string>{"list.xml"}));

  // A ".corvamulti" path gets a multi file that is not zero bytes long and loads with nothing
  // filled.
  EXPECT_TRUE(createEmptyBankFile(scratch.path("m.corvamulti")));
  MultiCorvaDat multi;
  multi.load(scratch.path("m.corvamulti"));
  EXPECT_EQ(multi.countFilled(), 0);
  EXPECT_GT(scratch.file("m.corvamulti").getSize(), 0);

  scratch.file("notes.txt").replaceWithText("keep me");
  // A path that is not a bank file name is refused, and its content is kept.
  EXPECT_FALSE(createEmptyBankFile(scratch.path("notes.txt")));
  EXPECT_EQ(scratch.file("notes.txt").loadFileAsString(), "keep me");
  EXPECT_FALSE(createEmptyBankFile(""));

#ifndef _WIN32  // a full disk is made with a file size limit
  // A full disk: the failure is reported, and the old bank is still there.
  ASSERT_TRUE(writeSingleBankFile(full, scratch.path("kept.corva")));
  std::string reason;
  {
    // The size limit lasts only for this block, so the load below runs without it.
    testkit::FullDisk disk;
    EXPECT_FALSE(createEmptyBankFile(scratch.path("kept.corva"), &reason));
  }
  // The reason carries the system's text for the failed write.
  EXPECT_EQ(reason, "File too large");
  CorvaDat kept;
  kept.load(scratch.path("kept.corva"));
  // The failed write left the old bank readable with its patch.
  EXPECT_EQ(kept.getName(0), "Gone");
#endif
}

}  // namespace
}  // namespace corvantide

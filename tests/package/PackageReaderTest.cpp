// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/PackageReader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "AllocationProbe.h"
#include "package/Edition.h"
#include "package/PackageWriter.h"

namespace corvantide {
namespace {

using testkit::AllocationProbe;

// The alert texts the reader must produce, compared exactly.
const std::string kNotFound(kTargetNotFoundText);
const std::string kTooLarge(kSizeExceedsLimitText);

// A record head followed by length 'x' bytes of data. A zero or negative length gets no data at
// all.
std::string record(std::string_view name, int32_t length, std::string_view version = "1.0") {
  return EncodeRecordHead(name, version, length) +
         std::string(length > 0 ? static_cast<size_t>(length) : 0, 'x');
}

std::string header(int edition = kEditionFullsize) {
  return EncodeHeader(edition);
}

// The edition starts at -1, so a test can tell whether the reader wrote it.
struct Reading {
  int result = 0;
  int edition = -1;
  std::vector<std::string> messages;
  ChunkList list;
};

// Feeds the bytes to the reader through a string stream and collects every alert in the order
// shown.
Reading read(const std::string& bytes, ComponentTable table = kComponentTable) {
  Reading reading;
  std::istringstream file(bytes);
  reading.result = ReadPackage(
      file, reading.list, &reading.edition,
      [&](const std::string& text) { reading.messages.push_back(text); }, table);
  return reading;
}

// recordsKept is the list size after reading, including the records read before a failure stopped
// the reader.
struct ReaderCase {
  const char* label;
  std::string bytes;
  int result;
  std::vector<std::string> messages;
  size_t recordsKept;
  ComponentTable table = kComponentTable;
};

void PrintTo(const ReaderCase& c, std::ostream* os) {
  *os << c.label;
}

class ReaderCases : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderCases, ResultMessagesAndKeptRecords) {
  const ReaderCase& c = GetParam();
  const Reading reading = read(c.bytes, c.table);
  EXPECT_EQ(reading.result, c.result);
  EXPECT_EQ(reading.messages, c.messages);
  EXPECT_EQ(reading.list.size(), c.recordsKept);
}

// 7 characters plus 13 underscores make 20; the reader must not take this as "R8 code".
const std::string kTwentyCharacterName = "R8 code" + std::string(13, '_');

// The results: a header alone, or the magic alone, is kPackageEmpty with a message. An empty file,
// the magic cut to five bytes, or the magic in other case is kPackageInvalid with no message. An
// unknown name or an oversized record keeps the records before it.
INSTANTIATE_TEST_SUITE_P(
    Package, ReaderCases,
    ::testing::Values(
        // Nothing to write: refused, not "finished" after writing nothing.
        ReaderCase{"header only", header(), kPackageEmpty, {kPackageEmptyText}, 0},
        ReaderCase{"magic alone, header cut short", "R8Pack", kPackageEmpty, {kPackageEmptyText}, 0},
        ReaderCase{"empty file", "", kPackageInvalid, {}, 0},
        ReaderCase{"five bytes of magic", "R8Pac", kPackageInvalid, {}, 0},
        ReaderCase{"magic in other case", "R8PACK" + header().substr(6), kPackageInvalid, {}, 0},
        ReaderCase{
            "two records", header() + record("R8 code", 10) + record("stm32 code", 3), kPackageOk, {}, 2},
        ReaderCase{"unknown name keeps what came before",
                   header() + record("R8 code", 4) + record("R8 nothing", 4),
                   kPackageUnknownComponent,
                   {kNotFound},
                   1},
        ReaderCase{"name differs in case",
                   header() + record("r8 code", 4),
                   kPackageUnknownComponent,
                   {kNotFound},
                   0},
        ReaderCase{"name fills its field",
                   header() + record(kTwentyCharacterName, 4),
                   kPackageUnknownComponent,
                   {kNotFound},
                   0},
        ReaderCase{"exactly at the limit", header() + record("R8 system", 0x20000), kPackageOk, {}, 1},
        ReaderCase{"one byte over the limit",
                   header() + record("R8 system", 0x20001),
                   kPackageTooLarge,
                   {kTooLarge},
                   0},
        ReaderCase{"row missing from the macOS table",
                   header() + record("R8 system", 4),
                   kPackageUnknownComponent,
                   {kNotFound},
                   0,
                   kMacComponentTable},
        ReaderCase{"smaller sub-board limit of the macOS table",
                   header() + record("stm32 code", 0x70001),
                   kPackageTooLarge,
                   {kTooLarge},
                   0,
                   kMacComponentTable},
        ReaderCase{"same sub-board code within the full table",
                   header() + record("stm32 code", 0x70001),
                   kPackageOk,
                   {},
                   1},
        // A record head cut short is damage, not the end of the package.
        ReaderCase{"trailing bytes shorter than a record head",
                   header() + record("R8 code", 4) + "R8 co",
                   kPackageInvalid,
                   {},
                   1},
        // Data that ends early must never be flashed with undefined bytes.
        ReaderCase{"data ends before its length",
                   header() + record("R8 code", 100).substr(0, 44 + 50),
                   kPackageInvalid,
                   {},
                   0},
        ReaderCase{
            "no data at all", header() + EncodeRecordHead("R8 code", "1", 100), kPackageInvalid, {}, 0},
        ReaderCase{"empty component", header() + record("R8 code", 0), kPackageInvalid, {}, 0},
        ReaderCase{"negative length",
                   header() + EncodeRecordHead("R8 code", "1", -1) + "xxxx",
                   kPackageInvalid,
                   {},
                   0},
        ReaderCase{"most negative length",
                   header() + EncodeRecordHead("R8 voice", "1", INT32_MIN),
                   kPackageInvalid,
                   {},
                   0}));

// Records come back in file order with their names, versions and data. A 20-character version is
// kept whole, and the junk written after the second name's terminator does not reach its name.
TEST(ReadPackage, KeepsRecordsInFileOrderWithTheirTextsAndData) {
  std::string bytes = header() + EncodeRecordHead("R8 patch", "first", 3) + "abc";
  // A name field may hold junk after its terminator; a full version field has none.
  std::string junkName = EncodeRecordHead("R8 patch", std::string(20, 'v'), 2);
  junkName.replace(20 + 9, 4, "junk");
  bytes += junkName + "de";
  const Reading reading = read(bytes);
  ASSERT_EQ(reading.result, kPackageOk);
  ASSERT_EQ(reading.list.size(), 2u);
  EXPECT_EQ(reading.list[0].name, "R8 patch");
  EXPECT_EQ(reading.list[0].version, "first");
  EXPECT_EQ(std::string(reading.list[0].bytes().begin(), reading.list[0].bytes().end()), "abc");
  EXPECT_EQ(reading.list[1].name, "R8 patch");
  EXPECT_EQ(reading.list[1].version, std::string(20, 'v'));
  EXPECT_EQ(reading.list[1].length, 2);
  EXPECT_EQ(std::string(reading.list[1].bytes().begin(), reading.list[1].bytes().end()), "de");
}

// Three product bytes and the edition they must give.
struct EditionCase {
  std::string product;
  int edition;
};

void PrintTo(const EditionCase& c, std::ostream* os) {
  for (const char ch : c.product) *os << (ch == '\0' ? std::string("\\0") : std::string(1, ch));
}

class HeaderEdition : public ::testing::TestWithParam<EditionCase> {};

// Bytes 6 to 8 of a header written with no edition are overwritten with the product bytes. "\0FS"
// gives 1, while "GR\0" (shifted), "\0gr" (lowercase) and three zeros give 0.
TEST_P(HeaderEdition, ComesFromTheProductBytes) {
  std::string bytes = header(kEditionNone);
  bytes.replace(6, 3, GetParam().product);
  const Reading reading = read(bytes + record("R8 code", 1));
  EXPECT_EQ(reading.result, kPackageOk);
  EXPECT_EQ(reading.edition, GetParam().edition);
}

INSTANTIATE_TEST_SUITE_P(
    Package, HeaderEdition,
    ::testing::Values(EditionCase{std::string("\0FS", 3), 1}, EditionCase{std::string("\0CP", 3), 2},
                      EditionCase{std::string("\0WD", 3), 3}, EditionCase{std::string("\0GR", 3), 4},
                      EditionCase{std::string("GR\0", 3), 0}, EditionCase{std::string("\0gr", 3), 0},
                      EditionCase{std::string("\0\0\0", 3), 0}));

// A null edition pointer and an empty alert are both accepted.
TEST(ReadPackage, EditionIsOptional) {
  std::istringstream file(header(kEditionGrande) + record("R8_gr patch", 8));
  ChunkList list;
  EXPECT_EQ(ReadPackage(file, list, nullptr, {}), kPackageOk);
  EXPECT_EQ(list.size(), 1u);
}

// TearDown resets the probe, so a failure ceiling set by one test cannot affect later tests.
class ReaderMemory : public ::testing::Test {
 protected:
  void TearDown() override { AllocationProbe::reset(); }
};

// A length field is checked against the table before anything is allocated
// for it, so a bogus one cannot make the reader ask for gigabytes.
TEST_F(ReaderMemory, BogusLengthsAreRefusedBeforeAllocating) {
  // Each bogus length must fail, and no single allocation may reach 1 MiB while reading it.
  for (const int32_t length : {INT32_MAX, 0x5000001, -1}) {
    AllocationProbe::reset();
    const Reading reading = read(header() + EncodeRecordHead("R8 voice", "1", length));
    EXPECT_NE(reading.result, kPackageOk) << length;
    EXPECT_LT(AllocationProbe::largestRequest(), 1u << 20) << length;
  }
}

// The 1 MiB ceiling makes the 4 MiB voice data fail. The reader returns kPackageOutOfMemory with
// no message and keeps the first record. The probe is reset before the assertions, so the test
// framework's own allocations are not refused.
TEST_F(ReaderMemory, NoMemoryForDataIsMinusTwelveWithoutMessage) {
  std::istringstream file(header() + record("R8 code", 4) + record("R8 voice", 4 << 20));
  ChunkList list;
  std::vector<std::string> messages;
  AllocationProbe::failAbove(1 << 20);
  const int result =
      ReadPackage(file, list, nullptr, [&](const std::string& text) { messages.push_back(text); });
  AllocationProbe::reset();
  EXPECT_EQ(result, kPackageOutOfMemory);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(list.size(), 1u);
}

}  // namespace
}  // namespace corvantide

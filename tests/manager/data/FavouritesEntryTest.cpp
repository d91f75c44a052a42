// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/FavouritesEntry.h"

#include <gtest/gtest.h>

#include "tests/manager/data/TestPatches.h"

#include <string>
#include <vector>

#include "manager/data/BankArchive.h"

namespace corvantide {
namespace {

// The output is seeded with a sentinel so that each case shows parseFavourites clears it before
// reading; ok receives the parser's own result only when a caller asks for it.
std::vector<uint16_t> parse(const std::string& text, bool* ok = nullptr) {
  std::vector<uint16_t> out{0xDEAD};
  const bool parsed = parseFavourites(text.data(), text.size(), out);
  if (ok != nullptr) *ok = parsed;
  return out;
}

TEST(Favourites, WrittenAsHexIdsInListOrderAndReadBack) {
  juce::ZipFile::Builder builder;
  // Ids are written in the given order; 0xFFFF checks the top of the 16-bit range, and the text
  // below shows ids written as four lower-case hex digits.
  addFavouritesEntry(builder, {0x0012, 0xFFFF, 0x0100});
  const auto bytes = serialiseArchive(builder);
  juce::MemoryInputStream stream(bytes, false);
  juce::ZipFile archive(stream);
  ASSERT_EQ(archive.getNumEntries(), 1);
  EXPECT_EQ(archive.getEntry(0)->filename, "corvantide.corvafav");

  std::vector<uint8_t> content;
  // At most 4096 bytes of the one entry are read, and Whole means the entry fit within that limit.
  ASSERT_EQ(readEntryLimited(archive, 0, 4096, content), EntryRead::Whole);
  const std::string text(content.begin(), content.end());
  EXPECT_NE(text.find("encoding=\"UTF-8\""), std::string::npos);
  EXPECT_NE(text.find("<patch id=\"0x0012\"/>"), std::string::npos);
  EXPECT_NE(text.find("<patch id=\"0xffff\"/>"), std::string::npos);

  std::vector<uint16_t> favourites;
  EXPECT_TRUE(readFavouritesEntry(archive, favourites));
  EXPECT_EQ(favourites, (std::vector<uint16_t>{0x0012, 0xFFFF, 0x0100}));
}

// An empty list adds no entry to the archive, and reading from an archive without one returns
// false and still empties the vector it was given.
TEST(Favourites, EmptyListWritesNoEntryAndAMissingEntryReadsAsFailure) {
  juce::ZipFile::Builder builder;
  addFavouritesEntry(builder, {});
  juce::MemoryOutputStream out;
  builder.writeToStream(out, nullptr);
  juce::MemoryInputStream stream(out.getData(), out.getDataSize(), false);
  juce::ZipFile archive(stream);
  EXPECT_EQ(archive.getNumEntries(), 0);
  std::vector<uint16_t> favourites{1, 2};
  EXPECT_FALSE(readFavouritesEntry(archive, favourites));
  EXPECT_TRUE(favourites.empty());
}

struct ParseCase {
  const char* document;
  bool ok;
  std::vector<uint16_t> expected;
  // Each parameterised case is named by the first 24 characters of its document, passed through
  // testkit::label.
  friend void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << testkit::label(std::string(c.document).substr(0, 24));
  }
};

class FavouritesParsing : public testing::TestWithParam<ParseCase> {};

TEST_P(FavouritesParsing, Reads) {
  bool ok = false;
  const auto favourites = parse(GetParam().document, &ok);
  EXPECT_EQ(ok, GetParam().ok);
  EXPECT_EQ(favourites, GetParam().expected);
}

// Ids may be written with 0x, 0X or in decimal, and "12" reads as the same id as "0x0012". Any
// direct child of the root counts, whatever its name, while elements nested deeper are not
// counted. A byte order mark, a declaration, comments, single quotes and entities are accepted. A
// character reference inside the attribute is resolved before the id is read. Unclosed tags,
// trailing text, unquoted values, cut-off documents and empty input all fail and give an empty
// list.
INSTANTIATE_TEST_SUITE_P(
    Documents, FavouritesParsing,
    testing::Values(ParseCase{"<list><patch id=\"0x0012\"/><patch id=\"12\"/><patch id=\"0X00fF\"/></list>",
                              true,
                              {0x12, 0x12, 0xFF}},
                    // children without a usable id are passed over
                    ParseCase{"<list><patch/><patch id=\"zz\"/><item id=\"0x0003\"/></list>", true, {3}},
                    ParseCase{"<list/>", true, {}},
                    ParseCase{
                        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- saved -->\n<list>\n <patch id=\"0x1\">"
                        "<inner id=\"0x9\"/></patch>\n <patch id='0x2' name=\"a&amp;b\"/>\n</list>\n",
                        true,
                        {1, 2}},
                    ParseCase{"<list><patch id=\"&#x30;x0005\"/></list>", true, {5}},
                    ParseCase{"<list><patch id=\"0x1\"></list>", false, {}},
                    ParseCase{"<list/>trailing", false, {}},
                    ParseCase{"<list><patch id=0x1/></list>", false, {}},
                    ParseCase{"<list><patch id=\"0x1\">", false, {}}, ParseCase{"not xml at all", false, {}},
                    ParseCase{"", false, {}}));

// 200 ids from 0x0 to 0xc7 are written, and only the first 128 in document order are kept, so the
// last one kept is 127.
TEST(Favourites, AtMost128AreKept) {
  std::string text = "<list>";
  for (int i = 0; i < 200; ++i)
    text += "<patch id=\"0x" + juce::String::toHexString(i).toStdString() + "\"/>";
  text += "</list>";
  const auto favourites = parse(text);
  ASSERT_EQ(favourites.size(), 128u);
  EXPECT_EQ(favourites.back(), 127);
}

// 3000 nested, never-closed elements must end in failure and an empty list rather than a crash.
TEST(Favourites, DeepNestingIsRefusedWithoutRecursion) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "<a>";
  bool ok = true;
  EXPECT_TRUE(parse(text, &ok).empty());
  EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace corvantide

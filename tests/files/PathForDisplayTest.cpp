// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/PathForDisplay.h"

#include <gtest/gtest.h>

namespace corvantide {
namespace {

// Expected output bytes for each byte that is not valid UTF-8.
constexpr const char* kReplacement = "\xEF\xBF\xBD";
constexpr const char* kEllipsis = "\xE2\x80\xA6";

// One input path and the exact text it should be shown as; name becomes the test's suffix.
struct TextCase {
  const char* name;
  std::string bytes;
  std::string shown;
};

class DisplayTextCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(DisplayTextCases, KeepsUtf8AndReplacesEveryOtherByte) {
  EXPECT_EQ(DisplayText(GetParam().bytes), GetParam().shown);
}

// Each invalid byte becomes one replacement on its own, so a cut two-byte sequence gives two
// replacements and a four-byte one above the range gives four, while valid sequences pass
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Paths, DisplayTextCases,
    ::testing::Values(TextCase{"Ascii", "/home/user/fw.dat", "/home/user/fw.dat"},
                      TextCase{"Utf8", "/home/user/caf\xC3\xA9/\xE2\x82\xAC\xF0\x9F\x8E\xB9.dat",
                               "/home/user/caf\xC3\xA9/\xE2\x82\xAC\xF0\x9F\x8E\xB9.dat"},
                      TextCase{"Latin1", "caf\xE9.dat", std::string("caf") + kReplacement + ".dat"},
                      TextCase{"LoneContinuation",
                               "a\x80"
                               "b",
                               std::string("a") + kReplacement + "b"},
                      TextCase{"CutSequence", "a\xE2\x82", std::string("a") + kReplacement + kReplacement},
                      TextCase{"Overlong", "\xC0\xAF", std::string(kReplacement) + kReplacement},
                      TextCase{"Surrogate", "\xED\xA0\x80",
                               std::string(kReplacement) + kReplacement + kReplacement},
                      TextCase{"AboveUnicode", "\xF4\x90\x80\x80",
                               std::string(kReplacement) + kReplacement + kReplacement + kReplacement},
                      TextCase{"Empty", "", ""}),
    [](const auto& p) { return p.param.name; });

// The number of characters of UTF-8 text.
size_t Characters(const std::string& text) {
  // Counts only bytes whose top two bits are not 10; continuation bytes are skipped, so each
  // multi-byte sequence counts once.
  size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

TEST(ShortenedPath, LosesTheMiddleOfTheFoldersAndKeepsTheFileNameWhole) {
  EXPECT_EQ(ShortenedPath("/home/user/fw.dat", 40), "/home/user/fw.dat");

  // The single 4000-character folder name forces shortening far beyond any width used here.
  const std::string folders = "/home/user/" + std::string(4000, 'd');
  const std::string shortened = ShortenedPath(folders + "/CorvantideFS_2.1.dat", 60);
  // The result fills the width exactly, counted in characters rather than bytes, since the
  // ellipsis takes three bytes.
  EXPECT_EQ(Characters(shortened), 60u);
  EXPECT_EQ(shortened.rfind("/home/user/", 0), 0u);
  EXPECT_NE(shortened.find(kEllipsis), std::string::npos);
  // The middle is cut out of the folders, keeping the start and the folder end next to the file
  // name.
  EXPECT_TRUE(shortened.ends_with("dd/CorvantideFS_2.1.dat")) << shortened;

  // A file name longer than the room is kept whole all the same.
  const std::string name = std::string(100, 'n') + ".dat";
  // When the name alone exceeds the width, all folders are dropped but the leading ellipsis and
  // slash remain, and the result is longer than 40.
  EXPECT_EQ(ShortenedPath("/a/b/" + name, 40), kEllipsis + ("/" + name));
  // Bytes that are no UTF-8 count as one replacement character each.
  EXPECT_EQ(ShortenedPath(folders + "/caf\xE9.dat", 20),
            "/home" + std::string(kEllipsis) + "ddddd/caf" + kReplacement + ".dat");
}

}  // namespace
}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "manager/wire/Base64.h"
#include "manager/wire/Crc32.h"

namespace corvantide {
namespace {

// Feeds the bytes of a string to Crc32Jam, so the vectors below can be written as text.
uint32_t crcOf(const std::string& text) {
  return Crc32Jam(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Each expected value is the bitwise complement of the usual CRC-32 of the same input, so Crc32Jam
// ends without the final inversion. With empty input no byte is processed and the starting
// all-ones register comes back unchanged as 0xFFFFFFFF.
TEST(Crc32Jam, KnownVectors) {
  EXPECT_EQ(crcOf(""), 0xFFFFFFFFu);
  EXPECT_EQ(crcOf("123456789"), 0x340BC6D9u);  // the inverse of the common CRC-32 check value
  EXPECT_EQ(crcOf("a"), ~0xE8B7BE43u);
  EXPECT_EQ(crcOf("The quick brown fox jumps over the lazy dog"), ~0x414FA339u);
}

struct Base64Case {
  std::string bytes;
  std::string text;
};

class Base64Vectors : public ::testing::TestWithParam<Base64Case> {};

TEST_P(Base64Vectors, EncodesAndDecodes) {
  const auto& c = GetParam();
  // The buffer is sized by Base64EncodedSize and filled with '?', so comparing it with the
  // expected text catches both a slot left unwritten and a size that differs from the text. The
  // returned count must equal the text length.
  std::string text(Base64EncodedSize(c.bytes.size()), '?');
  EXPECT_EQ(Base64Encode(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), text.data()),
            c.text.size());
  EXPECT_EQ(text, c.text);

  // Sixteen bytes hold every decode in these cases, which is at most six bytes, so capacity never
  // limits them.
  uint8_t decoded[16] = {};
  const int length = Base64Decode(c.text.c_str(), decoded, sizeof(decoded));
  ASSERT_EQ(length, static_cast<int>(c.bytes.size()));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(decoded), static_cast<size_t>(length)), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64Vectors,
                         ::testing::Values(Base64Case{"", ""}, Base64Case{"f", "Zg=="},
                                           Base64Case{"fo", "Zm8="}, Base64Case{"foo", "Zm9v"},
                                           Base64Case{"foob", "Zm9vYg=="}, Base64Case{"fooba", "Zm9vYmE="},
                                           Base64Case{"foobar", "Zm9vYmFy"},
                                           Base64Case{std::string("\xFF\xFE\x00\x80", 4), "//4AgA=="}));

// "Zm9vYmFy" decodes to six bytes. With capacity 5 the call returns -1 and bytes[5] stays zero, so
// nothing was written past the limit. With capacity 6 it succeeds and leaves the 0xAA sentinel in
// bytes[6] untouched.
TEST(Base64Decode, StopsAtCapacityWithoutWritingPastIt) {
  uint8_t bytes[7] = {0, 0, 0, 0, 0, 0, 0xAA};
  EXPECT_EQ(Base64Decode("Zm9vYmFy", bytes, 5), -1);
  EXPECT_EQ(bytes[5], 0);
  EXPECT_EQ(Base64Decode("Zm9vYmFy", bytes, 6), 6);
  EXPECT_EQ(bytes[6], 0xAA);
}

TEST(Base64Decode, ForeignCharactersAndShortGroups) {
  uint8_t bytes[8];
  // Characters outside the alphabet decode as zero bits, not as an error.
  EXPECT_EQ(Base64Decode("Z!9v", bytes, sizeof(bytes)), 3);
  // A short last group gives what its characters hold; one character alone gives nothing.
  EXPECT_EQ(Base64Decode("Zm9vYm", bytes, sizeof(bytes)), 4);
  // The full group "Zm9v" gives 3 bytes, and the lone "Y" holds only 6 bits, less than a byte, so
  // the count stays 3. The "Ym" above holds 12 bits, one whole byte, which gives 4.
  EXPECT_EQ(Base64Decode("Zm9vY", bytes, sizeof(bytes)), 3);
}

}  // namespace
}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/LittleEndian.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvantide {
namespace {

// Bytes at and above 0x80 in every position: a signed char that is widened
// before it is masked would smear ones into the higher bytes.
constexpr uint8_t kBytes[8] = {0xF1, 0x80, 0x7F, 0xFF, 0x01, 0x00, 0xA5, 0x9C};

TEST(LittleEndian, ReadsTheLowByteFirstFromEitherByteType) {
  const std::string text(reinterpret_cast<const char*>(kBytes), sizeof kBytes);
  EXPECT_EQ(ReadLe16(kBytes), 0x80F1u);
  EXPECT_EQ(ReadLe32(kBytes), 0xFF7F80F1u);
  EXPECT_EQ(ReadLe64(kBytes), 0x9CA50001FF7F80F1u);
  EXPECT_EQ(ReadLe16(text.data()), 0x80F1u);
  EXPECT_EQ(ReadLe32(text.data()), 0xFF7F80F1u);
  EXPECT_EQ(ReadLe64(text.data()), 0x9CA50001FF7F80F1u);
}

TEST(LittleEndian, WritesWhatItReads) {
  uint8_t out[8] = {};
  WriteLe64(out, 0x9CA50001FF7F80F1u);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 8), std::vector<uint8_t>(kBytes, kBytes + 8));

  char text[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
  WriteLe32(text + 1, 0xFF7F80F1u);
  EXPECT_EQ(std::string(text, 6), std::string("x\xF1\x80\x7F\xFFx", 6)) << "only the four bytes are written";
  WriteLe16(text, 0x0102);
  EXPECT_EQ(ReadLe16(text), 0x0102u);

  std::vector<uint8_t> appended = {0xEE};
  AppendLe16(appended, 0xBEEF);
  EXPECT_EQ(appended, (std::vector<uint8_t>{0xEE, 0xEF, 0xBE}));
}

}  // namespace
}  // namespace corvantide

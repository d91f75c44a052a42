// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/Checksum.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvantide {
namespace {

uint16_t packetChecksumOf(const std::string& text) {
  return PacketChecksum(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

TEST(PacketChecksum, KnownVectors) {
  EXPECT_EQ(packetChecksumOf(""), 0xFFFF);
  EXPECT_EQ(packetChecksumOf("abc"), 0x3B9D);
  EXPECT_EQ(packetChecksumOf("hello"), 0xBC2D);
  EXPECT_EQ(packetChecksumOf("bye"), 0x3886);
}

TEST(PacketChecksum, CountIsTakenModulo65536) {
  std::vector<uint8_t> data(65536 + 3, 0);
  data[65536] = 'a';
  data[65537] = 'b';
  data[65538] = 'c';
  // Only the first three bytes (all zero) count.
  EXPECT_EQ(PacketChecksum(data.data(), data.size()), 0xFFFF);
}

struct FileChecksumCase {
  size_t zeroBytes;
  int target;
  uint32_t expected;
};

void PrintTo(const FileChecksumCase& c, std::ostream* os) {
  *os << c.zeroBytes << " zero bytes, target " << c.target;
}

class FileChecksumVectors : public ::testing::TestWithParam<FileChecksumCase> {};

TEST_P(FileChecksumVectors, MatchesTheUnit) {
  const auto& c = GetParam();
  std::vector<uint8_t> data(c.zeroBytes, 0);
  EXPECT_EQ(FileChecksum(data.data(), data.size(), c.target), c.expected);
}

INSTANTIATE_TEST_SUITE_P(ZeroFilled, FileChecksumVectors,
                         ::testing::Values(FileChecksumCase{131072, 0, 0xFFFF},
                                           FileChecksumCase{131082, 0, 0x1FFFE},
                                           FileChecksumCase{4096, 1, 0x1FFFE}, FileChecksumCase{0, 0, 0}));

TEST(FileChecksum, ShortDataIsOnePacketChecksumForEveryTarget) {
  const std::string abc = "abc";
  for (int target = 0; target <= 6; ++target) {
    EXPECT_EQ(FileChecksum(reinterpret_cast<const uint8_t*>(abc.data()), abc.size(), target), 0x3B9Du)
        << "target " << target;
  }
}

TEST(FileChecksum, FinalBlockOver64KiBCountsOnlyItsExcess) {
  // 200000 bytes for the main board: a full first block (counted as empty)
  // and a second block of 68928 bytes of which only the first 3392 count.
  std::vector<uint8_t> data(200000, 0);
  data[131072 + 3392] = 0x12;  // just past what counts: must not matter
  EXPECT_EQ(FileChecksum(data.data(), data.size(), 0), 0xFFFFu + 0xFFFFu);
  data[131072] = 0x01;  // inside what counts
  EXPECT_EQ(FileChecksum(data.data(), data.size(), 0), 0xFFFFu + 0xFEFFu);
}

}  // namespace
}  // namespace corvantide

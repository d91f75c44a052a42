// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/Checksum.h"

namespace corvantide {

// Computes a 16-bit ones'-complement checksum over byte pairs and sums it block by block into a
// 32-bit component checksum. The block size depends on the target id.
uint16_t PacketChecksum(const uint8_t* bytes, size_t count) {
  const size_t n = count & 0xFFFFu;
  uint32_t sum = 0;
  size_t i = 0;
  for (; i + 1 < n; i += 2) sum += (static_cast<uint32_t>(bytes[i]) << 8) | bytes[i + 1];
  // A trailing odd byte fills the high half: {0x01,0x02,0x03} sums 0x0102 + 0x0300 = 0x0402,
  // giving ~0x0402 = 0xFBFD.
  if (i < n) sum += static_cast<uint32_t>(bytes[i]) << 8;
  sum = (sum & 0xFFFFu) + (sum >> 16);
  // The first fold can carry into bit 16, so a second fold is needed.
  if (sum > 0xFFFFu) sum = (sum & 0xFFFFu) + (sum >> 16);
  return static_cast<uint16_t>(~sum & 0xFFFFu);
}

// Ids 0 and 3, and any unknown id, take the 131072-byte default.
size_t FileChecksumBlockSize(int targetId) {
  switch (targetId) {
    case 1:
    case 4:
      return 2048;
    case 2:
    case 5:
      return 1024;
    default:
      return 131072;
  }
}

uint32_t FileChecksum(const uint8_t* data, size_t size, int targetId) {
  const size_t block = FileChecksumBlockSize(targetId);
  uint32_t total = 0;
  for (size_t offset = 0; offset < size; offset += block) {
    const size_t length = (size - offset < block) ? size - offset : block;
    // With 131072-byte blocks, a full block masks to length 0 and adds 0xFFFF. The unsigned total
    // wraps on overflow.
    total += PacketChecksum(data + offset, length & 0xFFFFu);
  }
  return total;
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/wire/Crc32.h"

#include <array>

namespace corvantide {
namespace {

// Entry i is i run through eight reflected shift-and-reduce steps, so Crc32Jam can fold eight bits
// in with one lookup.
constexpr std::array<uint32_t, 256> makeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr auto kTable = makeTable();

}  // namespace

uint32_t Crc32Jam(const uint8_t* bytes, size_t count) {
  // The value starts at all ones and is not inverted at the end, so zero bytes return 0xFFFFFFFF.
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < count; ++i) crc = kTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

}  // namespace corvantide

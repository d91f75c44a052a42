// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/wire/Base64.h"

#include <array>

namespace corvantide {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Characters outside the alphabet, "=" included, keep the table's zero entry, so they decode as
// zero bits. The table is built at compile time.
constexpr std::array<uint8_t, 256> makeDecodeTable() {
  std::array<uint8_t, 256> table{};
  for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<uint8_t>(i);
  return table;
}

constexpr auto kDecode = makeDecodeTable();

}  // namespace

size_t Base64Encode(const uint8_t* bytes, size_t count, char* text) {
  size_t out = 0;
  size_t i = 0;
  // Each whole group of three bytes becomes four 6-bit indices. For example, 0x4D 0x61 0x6E gives
  // v = 0x4D616E, and the indices 19, 22, 5, 46 give "TWFu".
  for (; i + 3 <= count; i += 3) {
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    text[out++] = kAlphabet[(v >> 18) & 63];
    text[out++] = kAlphabet[(v >> 12) & 63];
    text[out++] = kAlphabet[(v >> 6) & 63];
    text[out++] = kAlphabet[v & 63];
  }
  // One or two bytes are left over, and their missing bits are zero. One byte gives two characters
  // and "==", two bytes give three characters and "=".
  if (i < count) {
    const bool two = i + 1 < count;
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (two ? uint32_t{bytes[i + 1]} << 8 : 0);
    text[out++] = kAlphabet[(v >> 18) & 63];
    text[out++] = kAlphabet[(v >> 12) & 63];
    text[out++] = two ? kAlphabet[(v >> 6) & 63] : '=';
    text[out++] = '=';
  }
  return out;
}

int Base64Decode(const char* text, uint8_t* bytes, size_t capacity) {
  size_t out = 0;
  const auto put = [&](uint8_t b) {
    if (out >= capacity) return false;
    bytes[out++] = b;
    return true;
  };
  // Each pass reads one group of up to four characters. Counting stops at the terminator or "=",
  // and a group of fewer than two characters holds less than a byte, so it yields nothing.
  for (const char* p = text;; p += 4) {
    int chars = 0;
    while (chars < 4 && p[chars] != 0 && p[chars] != '=') ++chars;
    if (chars < 2) break;
    const auto at = [&](int k) { return uint32_t{kDecode[static_cast<uint8_t>(p[k])]}; };
    // Two characters give one byte, three give two and four give three. The unread low bits of a
    // short group are dropped.
    const uint32_t v = (at(0) << 18) | (at(1) << 12) | (chars > 2 ? at(2) << 6 : 0) | (chars > 3 ? at(3) : 0);
    if (!put(static_cast<uint8_t>(v >> 16))) return -1;
    if (chars > 2 && !put(static_cast<uint8_t>(v >> 8))) return -1;
    if (chars > 3 && !put(static_cast<uint8_t>(v))) return -1;
    // A short group ends the text, so nothing after an "=" is read.
    if (chars < 4) break;
  }
  return static_cast<int>(out);
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Base64 with the standard alphabet and "=" padding, as the frame carries it.
#include <cstddef>
#include <cstdint>

namespace corvantide {

// Characters needed for count bytes: always whole groups of four.
constexpr size_t Base64EncodedSize(size_t count) {
  return (count + 2) / 3 * 4;
}

// Writes Base64EncodedSize(count) characters (no terminator) and returns that
// number.
size_t Base64Encode(const uint8_t* bytes, size_t count, char* text);

// Decodes a zero-terminated text into at most capacity bytes. Four characters
// give three bytes; "=" in the third place ends the text after one more byte,
// in the fourth after two more; a shorter last group gives what its
// characters hold. Characters outside the alphabet count as zero bits (the
// frame checksum catches them). Returns the byte count, or -1 when the text
// holds more than capacity bytes; nothing is written past capacity.
int Base64Decode(const char* text, uint8_t* bytes, size_t capacity);

}  // namespace corvantide

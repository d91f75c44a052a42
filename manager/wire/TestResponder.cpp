// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/wire/TestResponder.h"

#include <cstring>

#include "base/LittleEndian.h"

namespace corvantide {

// Reads the request code as a little-endian 16-bit value from the first two bytes. The answer's
// first byte is the code plus one, kept to its low byte, and the second byte is 0. For example,
// code 4 gives an answer that starts 5, 0.
int TestResponder(const uint8_t* payload, int length, uint8_t* answer) {
  const int code = ReadLe16(payload);
  // Argument i is payload byte i + 2, or 0 when the payload is too short. With length 3, arg(0) is
  // payload[2] and arg(1) is 0.
  const auto arg = [&](int index) { return index + 2 < length ? payload[index + 2] : uint8_t{0}; };
  // Copies the string with its terminator and returns the offset just past it. For example,
  // text(4, "test") writes 5 bytes and returns 9.
  const auto text = [&](int at, const char* value) {
    const int size = static_cast<int>(std::strlen(value)) + 1;
    std::memcpy(answer + at, value, static_cast<size_t>(size));
    return at + size;
  };
  answer[0] = static_cast<uint8_t>(code + 1);
  answer[1] = 0;
  switch (code) {
    case 0:
      return text(2, "A:B:C:D:E");
    case 2:
      answer[2] = arg(0);
      return text(3, "name1:name2:name3:name128");
    case 4:
      answer[2] = arg(0);
      answer[3] = arg(1);
      return text(4, "test");
    case 6:
    case 8:
    case 12:
    case 14:
    case 16:
    case 18:
      answer[2] = arg(0);
      answer[3] = arg(1);
      return 4;
    case 10:
    case 20:
    case 24:
    case 26:
    case 30:
    case 32:
    case 34:
    case 36:
    case 40:
      return 2;
    case 28:
      // Writes 32 pairs of (index, 0) after the two header bytes, so the answer is 2 + 64 = 66
      // bytes, which is kTestResponderRoom.
      for (int i = 0; i < 32; ++i) {
        answer[2 + 2 * i] = static_cast<uint8_t>(i);
        answer[3 + 2 * i] = 0;
      }
      return 66;
    case 38:
      answer[2] = arg(0);
      return 3;
    default:
      return 0;
  }
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Layout of a package file: a 91-byte header, then records of a 44-byte head
// and the component's bytes, back to back. Numbers are little-endian; text
// fields are zero-padded and need no terminator when full.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/LittleEndian.h"

namespace corvantide {

inline constexpr std::string_view kPackageMagic = "R8Pack";
inline constexpr size_t kHeaderSize = 91;
inline constexpr size_t kRecordHeadSize = 44;
inline constexpr size_t kTextFieldSize = 20;

// Every field is made of bytes, so the struct has no padding and can be read
// straight from the file.
struct FileHeader_t {
  char magic[6];
  char product[3];  // a zero byte and a model code
  uint8_t ver[2];   // 16-bit word, little-endian; not examined
  char prompt[80];  // not examined
};
static_assert(sizeof(FileHeader_t) == kHeaderSize);

// The head of one record as it stands in the file.
struct RecordHead_t {
  char version[kTextFieldSize];
  char name[kTextFieldSize];
  uint8_t length[4];  // signed 32-bit, little-endian
};
static_assert(sizeof(RecordHead_t) == kRecordHeadSize);

inline int32_t RecordLength(const RecordHead_t& head) {
  return static_cast<int32_t>(ReadLe32(head.length));
}

}  // namespace corvantide

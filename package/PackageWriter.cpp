// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/PackageWriter.h"

#include <algorithm>

#include "base/LittleEndian.h"
#include "package/Edition.h"
#include "package/PackageFormat.h"

namespace corvantide {

namespace {

// Lays the header and record heads out in zero-filled strings of the struct sizes, writing each
// field at its struct member's offsetof. The bytes therefore follow the PackageFormat structs.
// putText copies at most 20 bytes and leaves the rest of the field zero. Because each replacement
// swaps a range for text of the same length, the string keeps its size.
void putText(std::string& bytes, size_t offset, std::string_view text) {
  const size_t count = std::min(text.size(), kTextFieldSize);
  bytes.replace(offset, count, text.substr(0, count));
}

}  // namespace

std::string EncodeHeader(int edition, uint16_t ver) {
  std::string bytes(kHeaderSize, '\0');
  bytes.replace(offsetof(FileHeader_t, magic), kPackageMagic.size(), kPackageMagic);
  const std::string_view code = ModelCode(edition);
  // Edition 0 gives an empty code, so the three product bytes stay zero.
  bytes.replace(offsetof(FileHeader_t, product) + 1, code.size(), code);
  WriteLe16(&bytes[offsetof(FileHeader_t, ver)], ver);
  return bytes;
}

std::string EncodeRecordHead(std::string_view name, std::string_view version, int32_t length) {
  std::string bytes(kRecordHeadSize, '\0');
  putText(bytes, offsetof(RecordHead_t, version), version);
  putText(bytes, offsetof(RecordHead_t, name), name);
  // A negative length is stored as its two's-complement bits.
  WriteLe32(&bytes[offsetof(RecordHead_t, length)], static_cast<uint32_t>(length));
  return bytes;
}

}  // namespace corvantide

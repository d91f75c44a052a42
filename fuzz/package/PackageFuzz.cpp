// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the package reader, against both component tables,
// and checks what it accepts.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <streambuf>

#include "package/PackageFormat.h"
#include "package/PackageReader.h"

namespace {

// Reads straight from the fuzzer's buffer, without copying it first.
class MemoryBuffer : public std::streambuf {
 public:
  MemoryBuffer(const uint8_t* data, size_t size) {
    char* begin = const_cast<char*>(reinterpret_cast<const char*>(data));
    setg(begin, begin, begin + size);
  }
};

void readWith(const uint8_t* data, size_t size, corvantide::ComponentTable table) {
  MemoryBuffer buffer(data, size);
  std::istream file(&buffer);
  corvantide::ChunkList list;
  int edition = -1;
  const int result = corvantide::ReadPackage(file, list, &edition, {}, table);
  if (edition < -1 || edition > 4) __builtin_trap();
  // Every record kept, even before a failure, is whole and within its limit.
  size_t total = 0;
  for (const corvantide::FileChunk_t& chunk : list) {
    const int row = corvantide::FindComponent(chunk.name, table);
    if (row < 0 || chunk.length <= 0 ||
        static_cast<uint32_t>(chunk.length) > table[static_cast<size_t>(row)].sizeLimit) {
      __builtin_trap();
    }
    if (chunk.name.size() > 20 || chunk.version.size() > 20) __builtin_trap();
    total += corvantide::kRecordHeadSize + static_cast<size_t>(chunk.length);
  }
  if (total > size || (size < corvantide::kHeaderSize && !list.empty())) __builtin_trap();
  if (result == corvantide::kPackageOk && size >= corvantide::kHeaderSize &&
      total + corvantide::kHeaderSize != size) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  readWith(data, size, corvantide::kComponentTable);
  readWith(data, size, corvantide::kMacComponentTable);
  return 0;
}

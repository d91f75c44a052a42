// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/PackageReader.h"

#include <cstring>
#include <new>
#include <string_view>

#include "package/Edition.h"
#include "package/PackageFormat.h"

namespace corvantide {

namespace {

// A text field up to its first zero byte; a full field has no terminator.
std::string fieldText(const char (&field)[kTextFieldSize]) {
  const void* end = std::memchr(field, '\0', kTextFieldSize);
  const size_t size = end ? static_cast<size_t>(static_cast<const char*>(end) - field) : kTextFieldSize;
  return std::string(field, size);
}

size_t readUpTo(std::istream& file, void* into, size_t count) {
  file.read(static_cast<char*>(into), static_cast<std::streamsize>(count));
  return static_cast<size_t>(file.gcount());
}

int readRecords(std::istream& file, ChunkList& list, const Alert& alert, ComponentTable table) {
  for (;;) {
    RecordHead_t head{};
    const size_t headBytes = readUpTo(file, &head, sizeof head);
    if (headBytes == 0) return kPackageOk;
    // A cut-off head is damage, not the end of the package.
    if (headBytes < sizeof head) return kPackageInvalid;

    FileChunk_t chunk;
    chunk.name = fieldText(head.name);
    chunk.length = RecordLength(head);
    if (chunk.length < 0) return kPackageInvalid;
    // Check the limit first so that a bogus length never reaches the allocator.
    const int check = CheckComponent(chunk.name, chunk.length, alert, table);
    if (check != 0) return check;

    chunk.data.reset(new (std::nothrow) uint8_t[static_cast<size_t>(chunk.length)]);
    if (!chunk.data) return kPackageOutOfMemory;
    // Data that ends early would be flashed with undefined bytes; an empty
    // record carries nothing to flash.
    const size_t dataBytes = readUpTo(file, chunk.data.get(), static_cast<size_t>(chunk.length));
    if (dataBytes == 0 || dataBytes < static_cast<size_t>(chunk.length)) return kPackageInvalid;

    chunk.version = fieldText(head.version);
    list.push_back(std::move(chunk));
  }
}

}  // namespace

int ReadPackage(std::istream& file, ChunkList& list, int* edition, const Alert& alert, ComponentTable table) {
  FileHeader_t header{};
  const size_t headerBytes = readUpTo(file, &header, sizeof header);
  if (headerBytes < kPackageMagic.size() ||
      std::string_view(header.magic, sizeof header.magic) != kPackageMagic) {
    return kPackageInvalid;
  }
  if (edition) *edition = EditionFromProduct(header.product);
  try {
    const int result = readRecords(file, list, alert, table);
    if (result != kPackageOk || !list.empty()) return result;
    // "Finished" after writing nothing would be a success that is none.
    if (alert) alert(kPackageEmptyText);
    return kPackageEmpty;
  } catch (const std::bad_alloc&) {
    return kPackageOutOfMemory;
  }
}

}  // namespace corvantide

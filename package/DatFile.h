// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A package in memory: its components in file order, where it came from and
// the edition it is built for.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace corvantide {

// One component. The record owns its data; nothing else keeps a copy.
struct FileChunk_t {
  std::string version;  // at most 20 characters; informational only
  std::string name;     // at most 20 characters; a name of the component table
  int32_t length = 0;   // number of bytes in data
  std::unique_ptr<uint8_t[]> data;

  std::span<const uint8_t> bytes() const { return {data.get(), static_cast<size_t>(length)}; }
};

using ChunkList = std::vector<FileChunk_t>;

struct DatFile {
  ChunkList files_info;  // components in file order
  std::string m_name;    // path of the opened file
  int m_product = 0;     // edition 1..4, 0 for none
};

}  // namespace corvantide

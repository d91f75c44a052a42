// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files that users name are opened only when they are regular files: reading
// a FIFO waits for a writer for ever, and a device or a folder is no file of
// ours. The test follows symbolic links and never blocks.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace corvantide {

// Empty when path names a regular file (after following links); otherwise
// why it cannot be read as one: "no such file", "not a regular file", ...
std::string RegularFileProblem(const std::filesystem::path& path);

// Opens path for binary reading when it is a regular file. False, with the
// reason in error, when it is not or cannot be opened.
bool OpenRegularFile(const std::filesystem::path& path, std::ifstream& file, std::string& error);

struct FileReadError {
  bool missing = false;  // nothing at the path
  std::string reason;    // as RegularFileProblem words it, or why reading failed
};

// The whole content of the regular file at `path` (links followed), of at
// most `limit` bytes; false with the reason for anything else. The file is
// opened without blocking and checked once it is open, so nothing can swap a
// FIFO in between. Paths are the bytes the system gave, never converted.
bool readRegularFile(const std::filesystem::path& path, size_t limit, std::vector<uint8_t>& out,
                     FileReadError& error);

// A regular file's bytes, read-only, checked as readRegularFile checks them.
// Mapped into memory where the system allows it: the pages come straight
// from the file cache, where reading a large file into fresh memory costs a
// page fault per page, most of the read's time. The mapping keeps the bytes
// the file had while it is replaced by another (renamed over it); a file
// cut shorter in place while mapped is not something to read this way.
class FileBytes {
 public:
  ~FileBytes();
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  friend std::shared_ptr<const FileBytes> mapRegularFile(const std::filesystem::path&, size_t,
                                                         FileReadError&);
  FileBytes() = default;
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  bool mapped_ = false;
  std::vector<uint8_t> read_;  // where nothing is mapped
};

// The bytes of the regular file at `path` (at most `limit`); null with the
// reason for anything else.
std::shared_ptr<const FileBytes> mapRegularFile(const std::filesystem::path& path, size_t limit,
                                                FileReadError& error);

}  // namespace corvantide

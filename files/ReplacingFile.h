// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes a file so that a crash, a signal or a full disk at any moment leaves
// either the old file or the new one. The bytes go to a temporary file beside
// it (TemporaryFiles.h: named for this process, removed on failure, on the
// ending signals and by the next writer when a kill left it), are flushed to
// disk, and the temporary file is renamed over the file only when it is
// whole. A symbolic link is followed, so the file it points to gets the new
// content and the link stays; an existing file keeps its permission bits.
// Only a regular file that may be written is ever replaced: a folder, a
// device or a read-only file is left as it is. An input that is also the
// file stays readable until the commit.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "files/TemporaryFiles.h"

namespace corvantide {

class ReplacingFile {
 public:
  explicit ReplacingFile(const std::filesystem::path& target);
  // Removes the temporary file unless it was committed.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Each returns false with the reason ("No space left on device"); after a
  // failure the file is as it was.
  bool open(std::string& reason);
  bool write(const void* data, size_t size, std::string& reason);
  // Flushes the bytes to disk and renames them over the file.
  bool commit(std::string& reason);

 private:
  void discard();

  std::filesystem::path file_;  // the target with its links followed
  std::filesystem::path temporary_;
  std::unique_ptr<TemporaryFileGuard> guard_;
  int fd_ = -1;
};

}  // namespace corvantide

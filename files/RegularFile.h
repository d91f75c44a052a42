// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files that users name are opened only when they are regular files: reading
// a FIFO waits for a writer for ever, and a device or a folder is no file of
// ours. The test follows symbolic links and never blocks.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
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

}  // namespace corvantide

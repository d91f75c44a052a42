#pragma once
// Files named from outside (bank files, backups, the factory digest table)
// are read whole and only when they are regular files: opening a FIFO or a
// device would block or never end. Paths are the bytes the system gave; they
// are never converted to text on the way.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace corvantide {

struct FileReadError {
  bool missing = false;  // nothing at the path
  std::string reason;    // for the user: "no such file", "not a regular file", ...
};

// The whole content of the regular file at `path` (symbolic links followed),
// of at most `limit` bytes. False with the reason for anything else.
bool readRegularFile(const std::filesystem::path& path, size_t limit, std::vector<uint8_t>& out,
                     FileReadError& error);

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replaces a file's content with bytes held in memory, through ReplacingFile:
// a crash or a full disk at any moment leaves either the old file or the new
// one, a symbolic link stays and points at the new content, the permission
// bits are kept, and only a regular file that may be written is replaced.

#include <cstddef>
#include <filesystem>
#include <string>

namespace corvantide {

// True when the target was replaced by the `size` bytes at `data`; otherwise
// false with the reason (the target is then as it was, and no temporary file
// is left). An empty content deletes the target.
bool replaceFileWith(const std::filesystem::path& target, const void* data, size_t size,
                     std::string* reason = nullptr);

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What ReplacingFile asks of the system: a new temporary file, writing and
// flushing it, and moving it over the file it replaces
// (native/ReplacingFile_*.cpp).
#include <cstddef>
#include <filesystem>
#include <string>

namespace corvantide::replacing {

// The temporary file, opened for writing only if it did not exist; -1 and
// errno otherwise. `file` is the one it is to replace.
int openTemporary(const std::filesystem::path& temporary, const std::filesystem::path& file);
// As write(): bytes written, or -1 and errno.
int writeSome(int fd, const char* data, size_t size);
// Flushes the file to the disk and closes it: 0, or the first error number.
int flushAndClose(int fd);
// Why the move failed, or nothing.
std::string moveOver(const std::filesystem::path& temporary, const std::filesystem::path& file);
bool mayWrite(const std::filesystem::path& file);
void removeFile(const std::filesystem::path& path);

}  // namespace corvantide::replacing

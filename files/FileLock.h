// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An advisory lock for the read-modify-write of one file (a bank file, a
// backup): the lock file ".<name>.lock" beside the file (links followed),
// held with flock (on Windows opened for nobody else) and removed when the
// lock is let go. A second program that
// wants to change the same file waits for the first, for a while, and then
// gives up with a message; nothing is lost between them.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "files/TemporaryFiles.h"

namespace corvantide {

class FileLock {
 public:
  static constexpr std::chrono::milliseconds kDefaultWait{10000};

  // The lock of `file`, or null with the reason when it is not had within
  // `wait` (another program holds it) or cannot be made at all.
  static std::unique_ptr<FileLock> acquire(const std::filesystem::path& file, std::string& reason,
                                           std::chrono::milliseconds wait = kDefaultWait);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // ".<name>.lock" beside the file the path names (a long name shortened:
  // companionFile).
  static std::filesystem::path lockFileFor(const std::filesystem::path& file);

 private:
  FileLock(std::filesystem::path path, intptr_t handle);

  std::filesystem::path path_;
  intptr_t handle_;  // the descriptor, or the Windows handle
  TemporaryFileGuard guard_;
};

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tells which of a few files changed on disk, for a window that shows them
// and must show another program's change. The folders that hold the files
// are watched, not the files: a file replaced through a temporary file
// beside it is a new file. Asked, never waited for: `changed` returns at
// once, so the window's timer polls it. inotify on Linux,
// ReadDirectoryChangesW on Windows.
#include <filesystem>
#include <memory>
#include <vector>

namespace corvantide {

class FileWatcher {
 public:
  // The platform's watcher.
  static std::unique_ptr<FileWatcher> create();
  virtual ~FileWatcher() = default;

  // The files to watch from now on, in place of the ones before.
  virtual void watch(const std::vector<std::filesystem::path>& files) = 0;
  // The watched files that were written, replaced, created or removed since
  // the last call, each once.
  virtual std::vector<std::filesystem::path> changed() = 0;
};

}  // namespace corvantide

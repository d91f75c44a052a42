// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The temporary files that every file replacement writes beside its target,
// and the lock files beside the files being edited, so that none of them is
// left in the user's folders:
// - each has a name of its own for its target and this process,
//   ".<name>.tmp-<pid>", and the first writer in a folder during a run
//   removes those of the folder whose process has ended (a crash or a kill
//   left them; a folder is looked through once per run, not at every write);
// - while one exists, a SIGINT, SIGTERM or SIGHUP (or the SIGXFSZ of a
//   write past the file size limit) removes it before the process ends,
//   once the program has called removeTemporaryFilesOnSignals (Windows
//   knows SIGINT and SIGTERM of these).
#include <filesystem>

namespace corvantide {

// ".<name>.tmp-<pid>" beside `target` (a long name shortened: companionFile).
std::filesystem::path temporaryFileFor(const std::filesystem::path& target);

// The first time in this run for the folder of `target`: removes the
// temporary files in it (of any target) left by processes that no longer run.
void removeStaleTemporaryFiles(const std::filesystem::path& target);

// Installs the handlers (once; a handler installed later for one of the
// signals, such as a transfer's Ctrl+C, takes over until it is taken down).
void removeTemporaryFilesOnSignals();

// While it lives, the file at `path` is removed when a signal above ends the
// process. It does not create or remove the file itself.
class TemporaryFileGuard {
 public:
  explicit TemporaryFileGuard(const std::filesystem::path& path);
  ~TemporaryFileGuard();
  TemporaryFileGuard(const TemporaryFileGuard&) = delete;
  TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;

 private:
  int slot_;  // -1 when the path did not fit the table
};

}  // namespace corvantide

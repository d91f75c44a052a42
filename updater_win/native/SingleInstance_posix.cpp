// SPDX-License-Identifier: GPL-3.0-or-later
// A file of the lock's name, locked with flock: the lock belongs to the open
// file, and the system closes a process's files when the process ends.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "updater_win/SingleInstance.h"
#include "updater_win/UpdaterLog.h"

namespace corvantide {
namespace {

std::filesystem::path LockFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    std::error_code error;
    if (std::filesystem::is_directory(runtime, error)) return runtime;
  }
  return UserStateFolder();
}

}  // namespace

SingleInstance::SingleInstance(const std::string& name) {
  const std::filesystem::path folder = LockFolder();
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  const int file = ::open((folder / name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (file < 0) return;
  // A second object of the same process opens the file again, and is refused
  // like another process.
  if (::flock(file, LOCK_EX | LOCK_NB) == 0) {
    lock_ = file;
    return;
  }
  alreadyRunning_ = errno == EWOULDBLOCK;
  ::close(file);
}

SingleInstance::~SingleInstance() {
  if (lock_ != kNoLock) ::close(static_cast<int>(lock_));
}

}  // namespace corvantide

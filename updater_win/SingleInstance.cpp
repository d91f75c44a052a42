// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_win/SingleInstance.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "updater_win/UpdaterLog.h"
#endif

namespace corvantide {

#ifdef _WIN32

SingleInstance::SingleInstance(const std::string& name) {
  SetLastError(ERROR_SUCCESS);
  mutex_ = CreateMutexA(nullptr, FALSE, name.c_str());
  const DWORD error = GetLastError();
  // Access is denied to a mutex that another user's copy made.
  alreadyRunning_ = error == ERROR_ALREADY_EXISTS || (!mutex_ && error == ERROR_ACCESS_DENIED);
  if (alreadyRunning_ && mutex_) {
    CloseHandle(mutex_);
    mutex_ = nullptr;
  }
}

SingleInstance::~SingleInstance() {
  if (mutex_) CloseHandle(mutex_);
}

#else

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
  file_ = ::open((folder / name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (file_ < 0) return;
  // The lock belongs to this open file, so a second object of the same
  // process is refused like another process.
  if (::flock(file_, LOCK_EX | LOCK_NB) == 0) return;
  alreadyRunning_ = errno == EWOULDBLOCK;
  ::close(file_);
  file_ = -1;
}

SingleInstance::~SingleInstance() {
  if (file_ >= 0) ::close(file_);
}

#endif

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileLock.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

#include "files/PathNames.h"
#include "files/SystemErrorText.h"

namespace corvantide {
namespace {

enum class Attempt { Held, Busy, Failed };

#ifdef _WIN32

// The lock file opened for nobody else: a second opener is refused while it
// is held, and the system deletes it when the handle closes.
Attempt tryLock(const std::filesystem::path& path, intptr_t& handle, std::string& reason) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    handle = reinterpret_cast<intptr_t>(file);
    return Attempt::Held;
  }
  const DWORD error = ::GetLastError();
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED) return Attempt::Busy;
  reason = systemErrorText(static_cast<int>(error));
  return Attempt::Failed;
}

void letGo(const std::filesystem::path&, intptr_t handle) {
  ::CloseHandle(reinterpret_cast<HANDLE>(handle));
}

#else

Attempt tryLock(const std::filesystem::path& path, intptr_t& handle, std::string& reason) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    reason = std::strerror(errno);
    return Attempt::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    // The lock file may have been removed by its last holder between our
    // open and our lock: only the file that is still there counts.
    struct stat held {
    }, there{};
    if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &there) == 0 && held.st_ino == there.st_ino &&
        held.st_dev == there.st_dev) {
      handle = fd;
      return Attempt::Held;
    }
    ::close(fd);
    return Attempt::Busy;
  }
  const int error = errno;
  ::close(fd);
  if (error == EWOULDBLOCK || error == EINTR) return Attempt::Busy;
  reason = std::string("cannot lock the file: ") + std::strerror(error);
  return Attempt::Failed;
}

void letGo(const std::filesystem::path& path, intptr_t handle) {
  // Removed while still held: a program waiting on this lock file then finds
  // it gone and makes a new one.
  ::unlink(path.c_str());
  ::close(static_cast<int>(handle));
}

#endif

}  // namespace

std::filesystem::path FileLock::lockFileFor(const std::filesystem::path& file) {
  return companionFile(followLinks(file), std::filesystem::path(".lock").native());
}

FileLock::FileLock(std::filesystem::path path, intptr_t handle)
    : path_(std::move(path)), handle_(handle), guard_(path_) {}

FileLock::~FileLock() {
  letGo(path_, handle_);
}

std::unique_ptr<FileLock> FileLock::acquire(const std::filesystem::path& file, std::string& reason,
                                            std::chrono::milliseconds wait) {
  const auto path = lockFileFor(file);
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    intptr_t handle = 0;
    switch (tryLock(path, handle, reason)) {
      case Attempt::Held:
        return std::unique_ptr<FileLock>(new FileLock(path, handle));
      case Attempt::Failed:
        return nullptr;
      case Attempt::Busy:
        break;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      reason = "another program is changing it";
      return nullptr;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace corvantide

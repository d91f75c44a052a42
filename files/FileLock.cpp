#include "files/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "files/PathNames.h"

namespace corvantide {

std::filesystem::path FileLock::lockFileFor(const std::filesystem::path& file) {
  const auto real = followLinks(file);
  return real.parent_path() / ("." + real.filename().string() + ".lock");
}

FileLock::FileLock(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd), guard_(path_) {}

FileLock::~FileLock() {
  // Removed while still held: a program waiting on this lock file then finds
  // it gone and makes a new one.
  ::unlink(path_.c_str());
  ::close(fd_);
}

std::unique_ptr<FileLock> FileLock::acquire(const std::filesystem::path& file, std::string& reason,
                                            std::chrono::milliseconds wait) {
  const auto path = lockFileFor(file);
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      reason = std::strerror(errno);
      return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      // The lock file may have been removed by its last holder between our
      // open and our lock: only the file that is still there counts.
      struct stat held {
      }, there{};
      if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &there) == 0 && held.st_ino == there.st_ino &&
          held.st_dev == there.st_dev)
        return std::unique_ptr<FileLock>(new FileLock(path, fd));
      ::close(fd);
      continue;
    }
    const int error = errno;
    ::close(fd);
    if (error != EWOULDBLOCK && error != EINTR) {
      reason = std::string("cannot lock the file: ") + std::strerror(error);
      return nullptr;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      reason = "another program is changing it";
      return nullptr;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "files/ReplacingFileSystem.h"

namespace corvantide::replacing {

// A file of the same mode as the one it replaces; a new one as files are
// made. The mode is set again whole: the creation mask may take bits away.
int openTemporary(const std::filesystem::path& temporary, const std::filesystem::path& file) {
  struct stat existing {};
  const bool replacing = ::stat(file.c_str(), &existing) == 0;
  const mode_t mode = replacing ? existing.st_mode & 07777 : 0666;
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd >= 0 && replacing) (void)::fchmod(fd, mode);
  return fd;
}

int writeSome(int fd, const char* data, size_t size) {
  ssize_t written;
  do written = ::write(fd, data, size);
  while (written < 0 && errno == EINTR);
  return static_cast<int>(written);
}

int flushAndClose(int fd) {
  const int error = ::fsync(fd) != 0 ? errno : 0;
  const int closed = ::close(fd);
  return error != 0 ? error : (closed != 0 ? errno : 0);
}

// A plain rename: it either replaces the file whole or leaves it alone.
std::string moveOver(const std::filesystem::path& temporary, const std::filesystem::path& file) {
  if (::rename(temporary.c_str(), file.c_str()) == 0) return {};
  return std::generic_category().message(errno);
}

bool mayWrite(const std::filesystem::path& file) {
  return ::access(file.c_str(), W_OK) == 0;
}

void removeFile(const std::filesystem::path& path) {
  ::unlink(path.c_str());
}

}  // namespace corvantide::replacing

#include "files/FileReplacement.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "files/PathNames.h"
#include "files/SystemErrorText.h"
#include "files/TemporaryFiles.h"

namespace corvantide {
namespace {

bool fail(std::string* reason, const std::string& text) {
  if (reason != nullptr) *reason = text;
  return false;
}

#ifdef _WIN32

// Windows: the bytes through a stream, then the temporary file moved over
// the target (a plain rename there refuses a file that exists). Windows
// keeps no permission bits to carry over.
bool writeReplacement(const std::filesystem::path& file, const void* data, size_t size, std::string* reason) {
  const auto temporary = temporaryFileFor(file);
  TemporaryFileGuard guard(temporary);
  errno = 0;
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  if (!out.is_open()) return fail(reason, std::strerror(errno));
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  if (out.fail()) {
    const int error = errno != 0 ? errno : EIO;
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return fail(reason, std::strerror(error));
  }
  if (::MoveFileExW(temporary.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  const auto error = static_cast<int>(::GetLastError());
  ::DeleteFileW(temporary.c_str());
  return fail(reason, systemErrorText(error));
}

#else

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool writeReplacement(const std::filesystem::path& file, const void* data, size_t size, std::string* reason) {
  // A file of the same mode as the one it replaces; a new one as files are made.
  struct stat existing {};
  const bool replacing = ::stat(file.c_str(), &existing) == 0;
  const mode_t mode = replacing ? existing.st_mode & 07777 : 0666;
  const auto temporary = temporaryFileFor(file);
  TemporaryFileGuard guard(temporary);
  ::unlink(temporary.c_str());  // one of ours that a process of the same number left
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return fail(reason, std::strerror(errno));
  bool ok = writeAll(fd, static_cast<const char*>(data), size);
  int error = ok ? 0 : errno;
  // The old file's mode whole: the creation mask may have taken bits away.
  if (ok && replacing) (void)::fchmod(fd, mode);
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  // A plain rename: it either replaces the target whole or leaves it alone.
  if (ok && ::rename(temporary.c_str(), file.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (ok) return true;
  ::unlink(temporary.c_str());
  return fail(reason, std::strerror(error != 0 ? error : EIO));
}

#endif

}  // namespace

bool replaceFileWith(const std::filesystem::path& target, const void* data, size_t size,
                     std::string* reason) {
  const auto file = followLinks(target);
  if (size == 0) {
    std::error_code error;
    std::filesystem::remove(file, error);
    return !error || fail(reason, error.message());
  }

  removeStaleTemporaryFiles(file);
  return writeReplacement(file, data, size, reason);
}

}  // namespace corvantide

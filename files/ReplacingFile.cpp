// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "files/PathNames.h"
#include "files/SystemErrorText.h"

namespace corvantide {
namespace {

constexpr const char* kNotRegular = "not a regular file; it is left as it is";

// A C library error (errno) in its words.
bool fail(std::string& reason, int error) {
  reason = std::generic_category().message(error != 0 ? error : EIO);
  return false;
}

#ifdef _WIN32

// Windows keeps no permission bits to carry over, and its rename refuses a
// file that exists: the temporary file is moved over it instead.
int openTemporary(const std::filesystem::path& temporary, const std::filesystem::path&) {
  return ::_wopen(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}

int writeSome(int fd, const char* data, size_t size) {
  return ::_write(fd, data, static_cast<unsigned>(std::min<size_t>(size, 1u << 30)));
}

int flushAndClose(int fd) {
  const int flushed = ::_commit(fd);
  const int error = flushed != 0 ? errno : 0;
  const int closed = ::_close(fd);
  return error != 0 ? error : (closed != 0 ? errno : 0);
}

// Why the move failed, or nothing.
std::string moveOver(const std::filesystem::path& temporary, const std::filesystem::path& file) {
  if (::MoveFileExW(temporary.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return {};
  return systemErrorText(static_cast<int>(::GetLastError()));
}

bool mayWrite(const std::filesystem::path& file) {
  const DWORD attributes = ::GetFileAttributesW(file.c_str());
  return attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

void removeFile(const std::filesystem::path& path) {
  ::_wunlink(path.c_str());
}

#else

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

// A plain rename: it either replaces the file whole or leaves it alone. Why
// it failed, or nothing.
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

#endif

// Whether what is at `file` may be replaced: nothing yet, or a regular file
// that may be written.
bool mayReplace(const std::filesystem::path& file, std::string& reason) {
  std::error_code error;
  const auto status = std::filesystem::status(file, error);
  if (!std::filesystem::exists(status)) return true;
  if (!std::filesystem::is_regular_file(status)) {
    reason = kNotRegular;
    return false;
  }
  return mayWrite(file) || fail(reason, EACCES);
}

}  // namespace

ReplacingFile::ReplacingFile(const std::filesystem::path& target) : file_(followLinks(target)) {}

ReplacingFile::~ReplacingFile() {
  discard();
}

void ReplacingFile::discard() {
  if (fd_ >= 0) (void)flushAndClose(fd_);
  fd_ = -1;
  if (!temporary_.empty()) removeFile(temporary_);
  temporary_.clear();
  guard_.reset();
}

bool ReplacingFile::open(std::string& reason) {
  if (!mayReplace(file_, reason)) return false;
  removeStaleTemporaryFiles(file_);
  temporary_ = temporaryFileFor(file_);
  guard_ = std::make_unique<TemporaryFileGuard>(temporary_);
  removeFile(temporary_);  // one of ours that a process of the same number left
  fd_ = openTemporary(temporary_, file_);
  if (fd_ >= 0) return true;
  const int error = errno;
  temporary_.clear();  // not ours to remove
  guard_.reset();
  return fail(reason, error);
}

bool ReplacingFile::write(const void* data, size_t size, std::string& reason) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const int written = writeSome(fd_, bytes, size);
    if (written <= 0) {
      const int error = written < 0 ? errno : EIO;
      discard();
      return fail(reason, error);
    }
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool ReplacingFile::commit(std::string& reason) {
  const int error = flushAndClose(fd_);
  fd_ = -1;
  if (error != 0) {
    discard();
    return fail(reason, error);
  }
  reason = moveOver(temporary_, file_);
  if (!reason.empty()) {
    discard();
    return false;
  }
  temporary_.clear();
  guard_.reset();
  return true;
}

}  // namespace corvantide

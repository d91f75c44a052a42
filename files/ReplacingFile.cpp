// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ReplacingFile.h"

#include <cerrno>
#include <system_error>

#include "files/PathNames.h"
#include "files/ReplacingFileSystem.h"

namespace corvantide {
namespace {

using namespace replacing;

constexpr const char* kNotRegular = "not a regular file; it is left as it is";

// A C library error (errno) in its words.
bool fail(std::string& reason, int error) {
  reason = std::generic_category().message(error != 0 ? error : EIO);
  return false;
}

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
  errno = 0;
  if (mayWrite(file)) return true;
  // A read-only file system says so; anything else is a permission.
  return fail(reason, errno == EROFS ? EROFS : EACCES);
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

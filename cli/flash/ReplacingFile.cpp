/*
 * Replaces a file by writing a temporary file in the same folder and moving it over the target
 * only on commit. open checks the target and creates the temporary file, write appends to it, and
 * commit flushes, closes and renames it; these calls must come in this order, because write and
 * commit use the descriptor that open sets. The destructor closes that descriptor and deletes the
 * temporary file whenever commit did not finish, so a failure or an early return leaves the target
 * as it was.
 */
#include "cli/flash/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include <atomic>
#else
#include <unistd.h>
#endif

namespace corvantide::cli {
namespace fs = std::filesystem;

ReplacingFile::ReplacingFile(fs::path path) : path_(std::move(path)), target_(path_) {}

bool ReplacingFile::fail(std::string& error, const std::string& what) {
  // fail reads errno, so it has to be called straight after the failing call, before anything else
  // can change errno.
  error = what + " " + path_.string() + ": " + std::strerror(errno);
  return false;
}

#ifdef _WIN32

// Windows: no links to follow or permissions to keep, and a plain rename
// refuses an existing file, so the temporary file is moved over it.
ReplacingFile::~ReplacingFile() {
  if (fd_ >= 0) ::_close(fd_);
  if (!temporary_.empty()) ::_wunlink(temporary_.c_str());
}

bool ReplacingFile::open(std::string& error) {
  std::error_code status;
  const fs::file_status existing = fs::status(path_, status);
  // A missing path is accepted: the file is then created by the move in commit.
  if (fs::exists(existing) && !fs::is_regular_file(existing)) {
    error = path_.string() + " is not a regular file; it is left as it is";
    return false;
  }
  // The temporary file sits in the target's folder, so the final move stays within one volume.
  const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
  static std::atomic<unsigned> count{0};
  // Names follow the form .NAME.PID.N. _O_EXCL fails on a name that already exists, so up to 100
  // counters are tried.
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temporary_ = folder / ("." + target_.filename().string() + "." + std::to_string(GetCurrentProcessId()) +
                           "." + std::to_string(count++));
    fd_ = ::_wopen(temporary_.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  }
  if (fd_ >= 0) return true;
  temporary_.clear();
  return fail(error, "cannot create a temporary file beside");
}

bool ReplacingFile::write(const void* data, size_t size, std::string& error) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const int written = ::_write(fd_, bytes, static_cast<unsigned>(std::min<size_t>(size, 1 << 30)));
    if (written <= 0) return fail(error, "cannot write");
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool ReplacingFile::commit(std::string& error) {
  if (::_commit(fd_) != 0) return fail(error, "cannot write");
  const int closed = ::_close(fd_);
  fd_ = -1;
  if (closed != 0) return fail(error, "cannot write");
  if (!MoveFileExW(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    // MoveFileExW reports through GetLastError, not errno, so errno is set to EACCES for fail's
    // message.
    errno = EACCES;
    return fail(error, "cannot replace");
  }
  temporary_.clear();
  return true;
}

#else

ReplacingFile::~ReplacingFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

bool ReplacingFile::open(std::string& error) {
  struct stat existing {};
  const bool exists = ::stat(path_.c_str(), &existing) == 0;
  if (exists) {
    if (!S_ISREG(existing.st_mode)) {
      error = path_.string() + " is not a regular file; it is left as it is";
      return false;
    }
    // Writability is checked here because the rename itself needs only the folder to be writable.
    if (::access(path_.c_str(), W_OK) != 0) return fail(error, "cannot write");
    std::error_code ignored;
    // canonical resolves a symbolic link, so the rename replaces the link's target rather than the
    // link; if it fails, the path is used as named.
    target_ = fs::canonical(path_, ignored);
    if (target_.empty()) target_ = path_;
  }
  const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
  std::string pattern = (folder / ("." + target_.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = ::mkstemp(name.data());
  if (fd_ < 0) return fail(error, "cannot create a temporary file beside");
  temporary_ = name.data();
  // An existing file keeps its permission bits. A new file gets 0666 less the umask, for example
  // 0644 under umask 022. The umask can only be read by setting it, so it is set and then restored
  // at once.
  mode_t mode = existing.st_mode & 07777;
  if (!exists) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd_, mode) != 0) return fail(error, "cannot write");
  return true;
}

bool ReplacingFile::write(const void* data, size_t size, std::string& error) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(fd_, bytes, size);
    // A write interrupted by a signal is retried.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return fail(error, "cannot write");
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool ReplacingFile::commit(std::string& error) {
  // The data is flushed to disk before the rename, so the name never points at a file whose bytes
  // are not yet written.
  if (::fsync(fd_) != 0) return fail(error, "cannot write");
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) return fail(error, "cannot write");
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return fail(error, "cannot replace");
  temporary_.clear();
  return true;
}

#endif

}  // namespace corvantide::cli

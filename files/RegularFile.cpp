// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/RegularFile.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>

namespace corvantide {

// A missing path is reported as "no such file", the exact text the Windows readRegularFile
// compares against to set missing.
std::string RegularFileProblem(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) return "no such file";
  if (error) return error.message();
  if (status.type() == std::filesystem::file_type::directory) return "a folder, not a file";
  if (status.type() != std::filesystem::file_type::regular) return "not a regular file";
  return {};
}

// On an open failure the reason comes from errno as the failed open left it.
bool OpenRegularFile(const std::filesystem::path& path, std::ifstream& file, std::string& error) {
  error = RegularFileProblem(path);
  if (!error.empty()) return false;
  file.open(path, std::ios::binary);
  if (file) return true;
  error = std::strerror(errno);
  return false;
}

namespace {

std::string tooLarge(size_t limit) {
  return "larger than " + std::to_string(limit) + " bytes";
}

}  // namespace

#ifdef _WIN32

// Windows has no FIFO that a path could name, so the check before opening
// is enough there.
bool readRegularFile(const std::filesystem::path& path, size_t limit, std::vector<uint8_t>& out,
                     FileReadError& error) {
  // Both outputs are reset first, so a failure leaves out empty and error describing only this
  // call.
  out.clear();
  error = {};
  std::ifstream file;
  if (!OpenRegularFile(path, file, error.reason)) {
    // missing is derived from the message text, so it depends on RegularFileProblem keeping that
    // exact wording.
    error.missing = error.reason == "no such file";
    return false;
  }
  char buffer[65536];
  while (file) {
    file.read(buffer, sizeof(buffer));
    const auto got = static_cast<size_t>(file.gcount());
    // The limit is checked before each chunk is appended: with a limit of 100000 and a 150000-byte
    // file, the first 65536 bytes pass, the second chunk would bring the total to 131072, and
    // reading stops.
    if (out.size() + got > limit) {
      error.reason = tooLarge(limit);
      out.clear();
      return false;
    }
    out.insert(out.end(), buffer, buffer + got);
  }
  if (file.bad()) {
    error.reason = "cannot be read";
    out.clear();
    return false;
  }
  return true;
}

FileBytes::~FileBytes() = default;

std::shared_ptr<const FileBytes> mapRegularFile(const std::filesystem::path& path, size_t limit,
                                                FileReadError& error) {
  // Here mapping is a plain read into the object's own vector, with data_ pointing into it.
  auto bytes = std::shared_ptr<FileBytes>(new FileBytes());
  if (!readRegularFile(path, limit, bytes->read_, error)) return nullptr;
  bytes->data_ = bytes->read_.data();
  bytes->size_ = bytes->read_.size();
  return bytes;
}

#else

namespace {

// Opens `path` for reading when it is a regular file of at most `limit`
// bytes: its descriptor and size, or -1 with the reason.
int openRegularFile(const std::filesystem::path& path, size_t limit, size_t& size, FileReadError& error) {
  error = {};
  // Non-blocking, so that opening a FIFO returns at once; it is refused below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error.missing = errno == ENOENT;
    error.reason = error.missing ? "no such file" : std::strerror(errno);
    return -1;
  }
  struct stat status {};
  // The checks run on the open descriptor, so they describe the very file that will be read,
  // whatever the path names later.
  if (::fstat(fd, &status) != 0)
    error.reason = std::strerror(errno);
  else if (!S_ISREG(status.st_mode))
    error.reason = S_ISDIR(status.st_mode) ? "a folder, not a file" : "not a regular file";
  else if (static_cast<uint64_t>(status.st_size) > limit)
    error.reason = tooLarge(limit);
  if (!error.reason.empty()) {
    ::close(fd);
    return -1;
  }
  size = static_cast<size_t>(status.st_size);
  return fd;
}

}  // namespace

bool readRegularFile(const std::filesystem::path& path, size_t limit, std::vector<uint8_t>& out,
                     FileReadError& error) {
  out.clear();
  size_t size = 0;
  const int fd = openRegularFile(path, limit, size, error);
  bool ok = fd >= 0;
  if (ok) out.reserve(size);
  uint8_t buffer[65536];
  while (ok) {
    const ssize_t got = ::read(fd, buffer, sizeof(buffer));
    // A read of 0 bytes is the end of the file; EINTR repeats the read instead of failing.
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      error.reason = std::strerror(errno);
      ok = false;
    } else if (out.size() + static_cast<size_t>(got) > limit) {
      error.reason = tooLarge(limit);  // it grew while being read
      ok = false;
    } else {
      out.insert(out.end(), buffer, buffer + got);
    }
  }
  if (fd >= 0) ::close(fd);
  // Any failure discards what was read, so a caller never gets part of a file.
  if (!ok) out.clear();
  return ok;
}

FileBytes::~FileBytes() {
  // Only a real mapping is unmapped; an empty file has none to release.
  if (mapped_) ::munmap(const_cast<uint8_t*>(data_), size_);
}

std::shared_ptr<const FileBytes> mapRegularFile(const std::filesystem::path& path, size_t limit,
                                                FileReadError& error) {
  size_t size = 0;
  const int fd = openRegularFile(path, limit, size, error);
  if (fd < 0) return nullptr;
  auto bytes = std::shared_ptr<FileBytes>(new FileBytes());
  // mmap refuses a length of zero, so an empty file is returned as an object that maps nothing
  // rather than as a failure.
  if (size > 0) {
    // A private, read-only view; the descriptor is closed right after, and the mapping stays valid
    // without it.
    void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (at == MAP_FAILED) {
      error.reason = std::strerror(errno);
      // A failed mapping still reaches the close below, so the descriptor is closed on this path
      // too.
      bytes = nullptr;
    } else {
      bytes->data_ = static_cast<const uint8_t*>(at);
      bytes->size_ = size;
      bytes->mapped_ = true;
    }
  }
  ::close(fd);
  return bytes;
}

#endif

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/RegularFile.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>

namespace corvantide {

std::string RegularFileProblem(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) return "no such file";
  if (error) return error.message();
  if (status.type() == std::filesystem::file_type::directory) return "a folder, not a file";
  if (status.type() != std::filesystem::file_type::regular) return "not a regular file";
  return {};
}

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
  out.clear();
  error = {};
  std::ifstream file;
  if (!OpenRegularFile(path, file, error.reason)) {
    error.missing = error.reason == "no such file";
    return false;
  }
  char buffer[65536];
  while (file) {
    file.read(buffer, sizeof(buffer));
    const auto got = static_cast<size_t>(file.gcount());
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

#else

bool readRegularFile(const std::filesystem::path& path, size_t limit, std::vector<uint8_t>& out,
                     FileReadError& error) {
  out.clear();
  error = {};
  // Non-blocking, so that opening a FIFO returns at once; it is refused below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error.missing = errno == ENOENT;
    error.reason = error.missing ? "no such file" : std::strerror(errno);
    return false;
  }
  struct stat status {};
  bool ok = ::fstat(fd, &status) == 0;
  if (!ok) {
    error.reason = std::strerror(errno);
  } else if (!S_ISREG(status.st_mode)) {
    error.reason = S_ISDIR(status.st_mode) ? "a folder, not a file" : "not a regular file";
    ok = false;
  } else if (static_cast<uint64_t>(status.st_size) > limit) {
    error.reason = tooLarge(limit);
    ok = false;
  }
  if (ok) out.reserve(static_cast<size_t>(status.st_size));
  uint8_t buffer[65536];
  while (ok) {
    const ssize_t got = ::read(fd, buffer, sizeof(buffer));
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
  ::close(fd);
  if (!ok) out.clear();
  return ok;
}

#endif

}  // namespace corvantide

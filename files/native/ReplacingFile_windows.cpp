// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "files/ReplacingFileSystem.h"
#include "files/SystemErrorText.h"

namespace corvantide::replacing {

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

}  // namespace corvantide::replacing

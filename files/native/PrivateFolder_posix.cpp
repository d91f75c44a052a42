// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "files/PrivateFolder.h"
#include "files/SystemErrorText.h"
#include "files/native/MessageFiles.h"

namespace corvantide::private_folder {
namespace {

namespace fs = std::filesystem;

std::string failed(const fs::path& path, int error) {
  return path.string() + ": " + systemErrorText(error);
}

}  // namespace

std::string prepare(const fs::path& folder) {
  // Made with mode 0700. EEXIST is accepted because an existing folder is checked below like a new
  // one.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return failed(folder, errno);
  struct stat st {};
  // lstat does not follow a link, so a link at the path fails the S_ISDIR test.
  if (::lstat(folder.c_str(), &st) != 0) return failed(folder, errno);
  if (!S_ISDIR(st.st_mode)) return folder.string() + ": not a folder";
  if (st.st_uid != ::geteuid()) return folder.string() + ": belongs to another user";
  // Any group or other bit refuses the folder: 0755 & 077 is 055.
  if ((st.st_mode & 077) != 0) return folder.string() + ": open to other users";
  return {};
}

std::string leave(const fs::path& folder, const std::string& bytes) {
  static std::atomic<int> counter{0};
  // The process number and a per-process counter give each message its own name, such as "4121-0"
  // and then "4121-1".
  const auto stem = std::to_string(::getpid()) + "-" + std::to_string(counter++);
  const auto temporary = folder / (stem + ".tmp");
  // O_EXCL and O_NOFOLLOW make the open fail, rather than write through an existing file or link;
  // the mode is 0600.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return failed(temporary, errno);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    done += static_cast<size_t>(written);
  }
  // The errno left by the write that stopped short.
  const int error = done == bytes.size() ? 0 : errno;
  ::close(fd);
  // A message is renamed to its ".message" name only once whole, so take(), which looks for that
  // ending, never sees a partial one.
  if (error == 0 && ::rename(temporary.c_str(), (folder / (stem + kMessageEnding)).c_str()) == 0) return {};
  const auto why = failed(temporary, error != 0 ? error : errno);
  ::unlink(temporary.c_str());
  return why;
}

std::vector<std::string> take(const fs::path& folder, size_t limit) {
  std::vector<std::string> messages;
  for (const auto& file : messageFilesOldestFirst(folder)) {
    // Opened without following a link and checked once open.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        static_cast<size_t>(st.st_size) <= limit) {
      std::string bytes(static_cast<size_t>(st.st_size), '\0');
      size_t done = 0;
      while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<size_t>(got);
      }
      // A short read drops the message.
      if (done == bytes.size()) messages.push_back(std::move(bytes));
    }
    // The file is removed whether or not it was read, so a rejected one is not taken up again.
    if (fd >= 0) ::close(fd);
    ::unlink(file.c_str());
  }
  return messages;
}

}  // namespace corvantide::private_folder

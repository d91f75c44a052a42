// SPDX-License-Identifier: GPL-3.0-or-later
// The watcher on Linux: inotify on the folders of the watched files.
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>

#include "files/FileWatcher.h"

namespace corvantide {
namespace {

class InotifyWatcher : public FileWatcher {
 public:
  // Non-blocking, so changed() returns when no events are queued. If inotify cannot be created,
  // fd_ is -1, watch adds nothing and changed() reports nothing.
  InotifyWatcher() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
  ~InotifyWatcher() override {
    if (fd_ >= 0) ::close(fd_);
  }

  // One inotify watch per folder. Watches of folders still needed are reused, new folders get one,
  // and the rest are removed.
  void watch(const std::vector<std::filesystem::path>& files) override {
    files_ = files;
    std::map<std::filesystem::path, int> kept;
    for (const auto& file : files) {
      const auto folder = file.parent_path();
      if (kept.count(folder) != 0) continue;
      if (const auto it = folders_.find(folder); it != folders_.end()) {
        kept.insert(*it);
        continue;
      }
      if (fd_ < 0) continue;
      const int wd = ::inotify_add_watch(
          fd_, folder.c_str(),
          IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_ONLYDIR);
      // A folder whose watch failed is not kept, so the next watch() tries it again.
      if (wd >= 0) kept.emplace(folder, wd);
    }
    for (const auto& [folder, wd] : folders_)
      if (kept.count(folder) == 0) ::inotify_rm_watch(fd_, wd);
    folders_ = std::move(kept);
  }

  std::vector<std::filesystem::path> changed() override {
    std::vector<std::filesystem::path> out;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
      const ssize_t got = fd_ >= 0 ? ::read(fd_, buffer, sizeof(buffer)) : -1;
      // Once the queue is drained, read returns -1 (EAGAIN), which ends the loop.
      if (got <= 0) break;
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        // Each record is its header followed by len bytes of padded name; len 0 is an event of the
        // folder itself.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if (event->len == 0) continue;
        for (const auto& [folder, wd] : folders_) {
          if (wd != event->wd) continue;
          const auto file = folder / event->name;
          // Only watched files are reported, each once per call.
          if (std::find(files_.begin(), files_.end(), file) != files_.end() &&
              std::find(out.begin(), out.end(), file) == out.end())
            out.push_back(file);
        }
      }
    }
    return out;
  }

 private:
  int fd_;
  std::vector<std::filesystem::path> files_;
  std::map<std::filesystem::path, int> folders_;
};

}  // namespace

std::unique_ptr<FileWatcher> FileWatcher::create() {
  return std::make_unique<InotifyWatcher>();
}

}  // namespace corvantide

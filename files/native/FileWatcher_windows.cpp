// SPDX-License-Identifier: GPL-3.0-or-later
// The folders of the watched files, each opened for overlapped reads of its
// changes; `changed` collects what completed without waiting and asks again.
#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>

#include "files/FileWatcher.h"

namespace corvantide {
namespace {

// A folder handle with at most one ReadDirectoryChangesW request pending; collect takes a finished
// request's records and starts the next.
class FolderWatch {
 public:
  explicit FolderWatch(const std::filesystem::path& folder)
      : folder_(folder),
        handle_(::CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr)) {
    // Manual reset; ask resets it before each request.
    overlapped_.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ask();
  }
  // A cancelled request is waited for, because the system could otherwise still write into buffer_
  // and overlapped_ after they are freed.
  ~FolderWatch() {
    if (handle_ != INVALID_HANDLE_VALUE) {
      ::CancelIoEx(handle_, &overlapped_);
      DWORD ignored = 0;
      if (pending_) ::GetOverlappedResult(handle_, &overlapped_, &ignored, TRUE);
      ::CloseHandle(handle_);
    }
    if (overlapped_.hEvent != nullptr) ::CloseHandle(overlapped_.hEvent);
  }
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // The names of the folder's files that changed since the last call.
  std::vector<std::filesystem::path> collect() {
    std::vector<std::filesystem::path> out;
    DWORD got = 0;
    // Without waiting, GetOverlappedResult fails while the request is still running; the request
    // then stays pending and nothing is reported.
    if (!pending_ || !::GetOverlappedResult(handle_, &overlapped_, &got, FALSE)) return out;
    pending_ = false;
    // Zero bytes: the buffer overflowed; every file may have changed.
    if (got == 0) out.push_back({});
    for (DWORD at = 0; got != 0 && at < got;) {
      const auto* info = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(buffer_ + at);
      // FileNameLength counts bytes and the name has no terminating null, hence the division.
      // Names are relative to this folder alone, since subfolders are not watched.
      out.push_back(folder_ / std::wstring(info->FileName, info->FileNameLength / sizeof(WCHAR)));
      // A zero offset marks the last record.
      if (info->NextEntryOffset == 0) break;
      at += info->NextEntryOffset;
    }
    ask();
    return out;
  }

 private:
  void ask() {
    if (handle_ == INVALID_HANDLE_VALUE || overlapped_.hEvent == nullptr) return;
    ::ResetEvent(overlapped_.hEvent);
    // FALSE leaves subfolders out. The filters report created, deleted and renamed names, writes
    // and size changes.
    pending_ = ::ReadDirectoryChangesW(
                   handle_, buffer_, sizeof(buffer_), FALSE,
                   FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE,
                   nullptr, &overlapped_, nullptr) != 0;
  }

  std::filesystem::path folder_;
  HANDLE handle_;
  OVERLAPPED overlapped_{};
  bool pending_ = false;
  // DWORD alignment, as the FILE_NOTIFY_INFORMATION records need.
  alignas(DWORD) BYTE buffer_[16384];
};

class WindowsWatcher : public FileWatcher {
 public:
  void watch(const std::vector<std::filesystem::path>& files) override {
    files_ = files;
    std::map<std::filesystem::path, std::unique_ptr<FolderWatch>> kept;
    for (const auto& file : files) {
      const auto folder = file.parent_path();
      if (kept.count(folder) != 0) continue;
      auto it = folders_.find(folder);
      // A folder already watched keeps its FolderWatch and pending request. Those not moved into
      // kept are destroyed when folders_ is replaced, which cancels their reads.
      kept.emplace(folder,
                   it != folders_.end() ? std::move(it->second) : std::make_unique<FolderWatch>(folder));
    }
    folders_ = std::move(kept);
  }

  std::vector<std::filesystem::path> changed() override {
    std::vector<std::filesystem::path> out;
    const auto add = [&out](const std::filesystem::path& file) {
      if (std::find(out.begin(), out.end(), file) == out.end()) out.push_back(file);
    };
    for (auto& [folder, watch] : folders_) {
      for (const auto& name : watch->collect()) {
        for (const auto& file : files_) {
          // An overflow's empty name matches every watched file of that folder.
          const bool all = name.empty() && file.parent_path() == folder;
          if (all || equivalentName(file, name)) add(file);
        }
      }
    }
    return out;
  }

 private:
  // Windows file names compare without regard to case.
  static bool equivalentName(const std::filesystem::path& a, const std::filesystem::path& b) {
    // TRUE ignores case, and -1 takes null-terminated strings. Whole paths are compared, so a
    // watched file matches when it is spelled as its folder joined with the reported name.
    return ::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
  }

  std::vector<std::filesystem::path> files_;
  std::map<std::filesystem::path, std::unique_ptr<FolderWatch>> folders_;
};

}  // namespace

std::unique_ptr<FileWatcher> FileWatcher::create() {
  return std::make_unique<WindowsWatcher>();
}

}  // namespace corvantide

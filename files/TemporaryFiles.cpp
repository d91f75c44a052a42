// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/TemporaryFiles.h"

#include "files/PathNames.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h.
#include <process.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <system_error>

namespace corvantide {
namespace {

// The part between a temporary file's target name and its process number; writerOf searches for it
// to read that number back.
constexpr const char* kMarker = ".tmp-";

using NativeChar = std::filesystem::path::value_type;
using NativeString = std::filesystem::path::string_type;

// The paths a signal must remove, in storage a signal handler may read: no
// allocation, and each entry published by its flag after its characters.
constexpr int kEntries = 16;
// Counted in native characters, including the terminating null: a path this long or longer gets no
// entry, and its guard keeps slot -1.
constexpr size_t kPathRoom = 4096;
struct Entry {
  std::atomic<bool> used{false};
  NativeChar path[kPathRoom]{};
};
// Filled by guards, read by removeAndEnd; an entry's characters are written before `used` is
// stored with release, so the handler never reads a half-copied path.
std::array<Entry, kEntries> entries;
// Reserves a slot between guards, apart from `used`, so a slot being filled is already taken but
// not yet visible to the handler.
std::atomic<bool> claimed[kEntries];

#ifdef _WIN32

// Windows knows only these two of the signals that end a program.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM};

long processId() {
  return static_cast<long>(_getpid());
}

void removeFile(const NativeChar* path) {
  ::_wunlink(path);
}

// OpenProcess fails with ERROR_INVALID_PARAMETER only when no process has the number; other
// failures, such as a denied access, count as running. An ended process that still has handles
// opens, so its exit code decides.
bool hasEnded(long pid) {
  HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (process == nullptr) return ::GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
  DWORD code = 0;
  const bool ended = ::GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
  ::CloseHandle(process);
  return ended;
}

#else

// SIGXFSZ comes from a write past the file size limit.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

long processId() {
  return static_cast<long>(::getpid());
}

void removeFile(const NativeChar* path) {
  ::unlink(path);
}

// A process that no longer runs; one that runs under another user counts as running.
bool hasEnded(long pid) {
  // Signal 0 tests for the process without sending anything. ESRCH means there is none; EPERM
  // means one runs under another user. The pid > 0 test matters because writerOf returns 0 for the
  // digits "0", and kill with 0 addresses the whole process group.
  return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

#endif

// Only reads entries published with release and calls unlink or _wunlink. It then restores the
// default action and raises the signal again, so the process ends with the status that signal
// gives.
extern "C" void removeAndEnd(int signal) {
  for (auto& e : entries)
    if (e.used.load(std::memory_order_acquire)) removeFile(e.path);
  // Ends as the signal would have ended the process.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// The process number of a temporary file's name ".<name>.tmp-<pid>", or -1.
long writerOf(const NativeString& name) {
  // Converted to the path's own character type, so the search also works on wide Windows names.
  const NativeString marker = std::filesystem::path(kMarker).native();
  const size_t at = name.rfind(marker);
  // The last marker counts, and at < 2 requires a dot and at least one name character before it:
  // ".notes.txt.tmp-4121" gives at 10 and pid 4121, while "notes.tmp-12" gives -1.
  if (name.empty() || name[0] != '.' || at == NativeString::npos || at < 2) return -1;
  const NativeString digits = name.substr(at + marker.size());
  // Nine digits at most, so pid * 10 cannot overflow even a 32-bit long (999999999 fits).
  if (digits.empty() || digits.size() > 9) return -1;
  long pid = 0;
  for (NativeChar c : digits) {
    if (c < '0' || c > '9') return -1;
    pid = pid * 10 + static_cast<long>(c - '0');
  }
  return pid;
}

// True once per folder and run.
bool firstVisitOf(const std::filesystem::path& folder) {
  static std::mutex mutex;
  static std::set<std::filesystem::path> visited;
  std::error_code error;
  // Spellings of one folder, such as "a/../b" and "b", share a key; when that fails, the folder as
  // given is the key. The mutex serves writers on several threads.
  std::filesystem::path key = std::filesystem::weakly_canonical(folder, error);
  if (error) key = folder;
  const std::lock_guard lock(mutex);
  return visited.insert(key).second;
}

}  // namespace

std::filesystem::path temporaryFileFor(const std::filesystem::path& target) {
  std::filesystem::path suffix(kMarker);
  suffix += std::to_string(processId());
  return companionFile(target, suffix.native());
}

void removeStaleTemporaryFiles(const std::filesystem::path& target) {
  // A bare file name lies in the current folder.
  const auto folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
  if (!firstVisitOf(folder)) return;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const long pid = writerOf(it->path().filename().native());
    std::error_code ignored;
    // Files of every target in the folder qualify, but only when their writer has ended, so this
    // process's own files and those of running writers stay.
    if (pid >= 0 && hasEnded(pid)) std::filesystem::remove(it->path(), ignored);
  }
}

void removeTemporaryFilesOnSignals() {
  // A function-local static is initialized once, even with several threads calling, so the
  // handlers are installed a single time.
  static const bool installed = [] {
    for (int signal : kEndingSignals) {
#ifdef _WIN32
      std::signal(signal, removeAndEnd);
#else
      // Flags are zero: the handler stays installed, and the signal is blocked while it runs, so
      // the raise inside it takes effect when it returns.
      struct sigaction action {};
      action.sa_handler = removeAndEnd;
      sigemptyset(&action.sa_mask);
      ::sigaction(signal, &action, nullptr);
#endif
    }
    return true;
  }();
  (void)installed;
}

TemporaryFileGuard::TemporaryFileGuard(const std::filesystem::path& path) : slot_(-1) {
  const NativeString& chars = path.native();
  if (chars.size() >= kPathRoom) return;
  for (int i = 0; i < kEntries; ++i) {
    bool expected = false;
    // The exchange claims a free slot atomically, so no two guards share one; with all 16 in use
    // the guard keeps slot -1.
    if (!claimed[i].compare_exchange_strong(expected, true)) continue;
    // The copy includes the terminating null (size + 1).
    std::copy(chars.c_str(), chars.c_str() + chars.size() + 1, entries[static_cast<size_t>(i)].path);
    entries[static_cast<size_t>(i)].used.store(true, std::memory_order_release);
    slot_ = i;
    return;
  }
}

TemporaryFileGuard::~TemporaryFileGuard() {
  if (slot_ < 0) return;
  // `used` is cleared before the slot is released, so the handler stops reading it before another
  // guard can overwrite it.
  entries[static_cast<size_t>(slot_)].used.store(false, std::memory_order_release);
  claimed[slot_].store(false);
}

}  // namespace corvantide

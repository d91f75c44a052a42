#include "files/TemporaryFiles.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace corvantide {
namespace {

constexpr const char* kMarker = ".tmp-";

// The paths a signal must remove, in storage a signal handler may read: no
// allocation, and each entry published by its flag after its bytes.
constexpr int kEntries = 16;
constexpr size_t kPathRoom = 4096;
struct Entry {
  std::atomic<bool> used{false};
  char path[kPathRoom]{};
};
std::array<Entry, kEntries> entries;
std::atomic<bool> claimed[kEntries];

extern "C" void removeAndEnd(int signal) {
  for (auto& e : entries)
    if (e.used.load(std::memory_order_acquire)) ::unlink(e.path);
  // Ends as the signal would have ended the process.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// A process that no longer runs; one that runs under another user counts as running.
bool hasEnded(pid_t pid) {
  return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

std::filesystem::path temporaryFileFor(const std::filesystem::path& target) {
  return target.parent_path() /
         ("." + target.filename().string() + kMarker + std::to_string(static_cast<long>(::getpid())));
}

void removeStaleTemporaryFiles(const std::filesystem::path& target) {
  const std::string prefix = "." + target.filename().string() + kMarker;
  const auto folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const std::string digits = name.substr(prefix.size());
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
      continue;
    std::error_code ignored;
    if (hasEnded(static_cast<pid_t>(std::stol(digits)))) std::filesystem::remove(it->path(), ignored);
  }
}

void removeTemporaryFilesOnSignals() {
  static const bool installed = [] {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) {
      struct sigaction action {};
      action.sa_handler = removeAndEnd;
      sigemptyset(&action.sa_mask);
      ::sigaction(signal, &action, nullptr);
    }
    return true;
  }();
  (void)installed;
}

TemporaryFileGuard::TemporaryFileGuard(const std::filesystem::path& path) : slot_(-1) {
  const std::string bytes = path.string();
  if (bytes.size() >= kPathRoom) return;
  for (int i = 0; i < kEntries; ++i) {
    bool expected = false;
    if (!claimed[i].compare_exchange_strong(expected, true)) continue;
    std::memcpy(entries[static_cast<size_t>(i)].path, bytes.c_str(), bytes.size() + 1);
    entries[static_cast<size_t>(i)].used.store(true, std::memory_order_release);
    slot_ = i;
    return;
  }
}

TemporaryFileGuard::~TemporaryFileGuard() {
  if (slot_ < 0) return;
  entries[static_cast<size_t>(slot_)].used.store(false, std::memory_order_release);
  claimed[slot_].store(false);
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_win/UpdaterLog.h"

#include <cstdlib>
#include <fstream>
#include <string_view>

#include "program/ProgramFiles.h"

namespace corvantide {
namespace fs = std::filesystem;

namespace {

// Opening for appending creates a missing file and leaves an existing one as
// it is, so this is the test of whether entries can go there.
bool CanAppend(const fs::path& path) {
  return std::ofstream(path, std::ios::binary | std::ios::app).is_open();
}

}  // namespace

bool HoldsUpdaterLog(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char stamp[20] = {};
  in.read(stamp, sizeof stamp);
  if (in.gcount() == 0) return true;
  if (in.gcount() != sizeof stamp) return false;
  constexpr std::string_view kShape = "0000/00/00 00:00:00 ";
  for (size_t i = 0; i < kShape.size(); ++i) {
    const bool digit = stamp[i] >= '0' && stamp[i] <= '9';
    if (kShape[i] == '0' ? !digit : stamp[i] != kShape[i]) return false;
  }
  return true;
}

UpdaterLog::UpdaterLog(fs::path file, fs::path fallbackFolder, Owner owner)
    : file_(std::move(file)), fallbackFolder_(std::move(fallbackFolder)), owner_(owner) {}

void UpdaterLog::choosePath() {
  chosen_ = true;
  fs::path path = file_;
  if (path.empty() || !CanAppend(path)) {
    if (fallbackFolder_.empty()) return;
    std::error_code ignored;
    fs::create_directories(fallbackFolder_, ignored);
    path = fallbackFolder_ / kFileName;
    if (!CanAppend(path)) return;
  }
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  const bool ours = owner_ == Owner::Program || path != file_ || HoldsUpdaterLog(path);
  if (!error && size > kSizeLimit && ours) keepAsOlder(path);
  path_ = path;
}

// The record of a failed update must survive the next run: the full log
// becomes FILE.1, replacing an older one of ours (never another file).
void UpdaterLog::keepAsOlder(const fs::path& path) {
  fs::path older = path;
  older += ".1";
  std::error_code error;
  if (fs::exists(older, error) && !(fs::is_regular_file(older, error) && HoldsUpdaterLog(older))) return;
  fs::remove(older, error);
  fs::rename(path, older, error);
}

void UpdaterLog::append(const std::string& text) {
  const std::lock_guard lock(mutex_);
  if (!chosen_) choosePath();
  if (path_.empty()) return;
  std::ofstream file(path_, std::ios::binary | std::ios::app);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  // One entry a line, whether or not the text brings its own line break.
  if (text.empty() || text.back() != '\n') file.put('\n');
}

fs::path UpdaterLog::path() const {
  const std::lock_guard lock(mutex_);
  return path_;
}

fs::path UserStateFolder() {
#ifdef _WIN32
  const char* local = std::getenv("LOCALAPPDATA");
  return fs::path(local ? local : ".") / "Corvantide";
#else
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state)
    return fs::path(state) / "corvantide";
  const char* home = std::getenv("HOME");
  return fs::path(home ? home : ".") / ".local" / "state" / "corvantide";
#endif
}

void AppendToLog(const std::string& text) {
  static UpdaterLog log(RunsFromInstalledTree() ? fs::path() : ProgramFolder() / UpdaterLog::kFileName,
                        UserStateFolder());
  log.append(text);
}

}  // namespace corvantide

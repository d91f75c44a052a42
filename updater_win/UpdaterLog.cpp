#include "updater_win/UpdaterLog.h"

#include <cstdlib>
#include <fstream>

#ifdef _WIN32
#include <windows.h>
#endif

namespace corvantide {
namespace fs = std::filesystem;

namespace {

// Opening for appending creates a missing file and leaves an existing one as
// it is, so this is the test of whether entries can go there.
bool CanAppend(const fs::path& path) {
  return std::ofstream(path, std::ios::binary | std::ios::app).is_open();
}

}  // namespace

UpdaterLog::UpdaterLog(fs::path file, fs::path fallbackFolder)
    : m_file(std::move(file)), m_fallbackFolder(std::move(fallbackFolder)) {}

void UpdaterLog::choosePath() {
  m_chosen = true;
  fs::path path = m_file;
  if (!CanAppend(path)) {
    if (m_fallbackFolder.empty()) return;
    std::error_code ignored;
    fs::create_directories(m_fallbackFolder, ignored);
    path = m_fallbackFolder / kFileName;
    if (!CanAppend(path)) return;
  }
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  if (!error && size > kSizeLimit) fs::remove(path, error);
  m_path = path;
}

void UpdaterLog::append(const std::string& text) {
  const std::lock_guard lock(m_mutex);
  if (!m_chosen) choosePath();
  if (m_path.empty()) return;
  std::ofstream file(m_path, std::ios::binary | std::ios::app);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
}

fs::path UpdaterLog::path() const {
  const std::lock_guard lock(m_mutex);
  return m_path;
}

fs::path ProgramFolder() {
#ifdef _WIN32
  wchar_t buffer[MAX_PATH];
  const DWORD size = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  return fs::path(std::wstring(buffer, size)).parent_path();
#else
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::current_path(error) : program.parent_path();
#endif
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
  static UpdaterLog log(ProgramFolder() / UpdaterLog::kFileName, UserStateFolder());
  log.append(text);
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/ProgramFiles.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace corvantide {
namespace fs = std::filesystem;

// Finds the running program's folder from the Windows module path or from /proc/self/exe, falling
// back to the working directory. Data files are looked up beside that folder and then under
// CORVANTIDE_DATA_FROM_BINDIR. The installed-tree test checks whether that data path's parent
// folder exists.
fs::path ProgramFolder() {
#ifdef _WIN32
  wchar_t buffer[MAX_PATH];
  const DWORD size = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  return fs::path(std::wstring(buffer, size)).parent_path();
#else
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  // If the current path also fails, the result is an empty path.
  return error ? fs::current_path(error) : program.parent_path();
#endif
}

fs::path FindDataFile(std::string_view name, const fs::path& programFolder) {
  // A file beside the program wins over the installed copy.
  const fs::path candidates[] = {programFolder / name, programFolder / CORVANTIDE_DATA_FROM_BINDIR / name};
  std::error_code error;
  for (const auto& candidate : candidates)
    if (fs::is_regular_file(candidate, error)) return candidate;
  return {};
}

fs::path FindDataFile(std::string_view name) {
  return FindDataFile(name, ProgramFolder());
}

bool RunsFromInstalledTree(const fs::path& programFolder) {
  std::error_code error;
  // Only the parent of the data path must exist; the data folder itself may be missing.
  return fs::is_directory((programFolder / CORVANTIDE_DATA_FROM_BINDIR).parent_path(), error);
}

bool RunsFromInstalledTree() {
  return RunsFromInstalledTree(ProgramFolder());
}

}  // namespace corvantide

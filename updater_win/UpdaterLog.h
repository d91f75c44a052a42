// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The updater's log file, "PC_R8.log" beside the program. Texts are appended
// as they are (they carry their own time stamp), each ended with a line break
// unless it brings its own. On the first entry of a process a file above
// 1 MiB becomes "PC_R8.log.1" (replacing an older one of ours), so the record
// of a failed update survives the next run; a file the user named is set
// aside only when it is a log of ours (it begins with an entry's time
// stamp), never whatever else it may be. An installed program, or one whose
// folder cannot be written, keeps the log in the per-user state folder
// instead; if neither can be written the text is dropped.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

namespace corvantide {

class UpdaterLog {
 public:
  static constexpr const char* kFileName = "PC_R8.log";
  static constexpr std::uintmax_t kSizeLimit = 1048576;

  // Whose file it is: the program's own log, or one the user named.
  enum class Owner { Program, User };

  // Entries go to file; when it is empty or cannot be written, to kFileName
  // in fallbackFolder (created when missing), if one is given.
  explicit UpdaterLog(std::filesystem::path file, std::filesystem::path fallbackFolder = {},
                      Owner owner = Owner::Program);

  void append(const std::string& text);

  // The file the entries go to; empty before the first entry, or when no
  // folder could be written.
  std::filesystem::path path() const;

 private:
  void choosePath();
  void keepAsOlder(const std::filesystem::path& path);

  mutable std::mutex mutex_;
  std::filesystem::path file_;
  std::filesystem::path fallbackFolder_;
  Owner owner_;
  bool chosen_ = false;
  std::filesystem::path path_;
};

// True when the file is empty or begins with a log entry's time stamp
// ("YYYY/MM/DD hh:mm:ss ").
bool HoldsUpdaterLog(const std::filesystem::path& file);

// $XDG_STATE_HOME/corvantide, or ~/.local/state/corvantide (%LOCALAPPDATA%\Corvantide on Windows).
std::filesystem::path UserStateFolder();

// Appends to the process-wide log: beside the program in a build tree, in
// the user's state folder for an installed program (RunsFromInstalledTree).
void AppendToLog(const std::string& text);

}  // namespace corvantide

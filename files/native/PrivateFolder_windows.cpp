// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include <atomic>
#include <fstream>

#include "files/PrivateFolder.h"
#include "files/RegularFile.h"
#include "files/native/MessageFiles.h"

namespace corvantide::private_folder {
namespace {

namespace fs = std::filesystem;

}  // namespace

// The folder lies in the user's own profile, whose permissions keep other
// users out; there are no mode bits to check.
std::string prepare(const fs::path& folder) {
  std::error_code error;
  // Parent folders are made too; a folder that exists is no error.
  fs::create_directories(folder, error);
  if (error) return folder.string() + ": " + error.message();
  // A link at the path is refused even when it leads to a folder.
  if (fs::is_symlink(folder, error) || !fs::is_directory(folder, error))
    return folder.string() + ": not a folder";
  return {};
}

std::string leave(const fs::path& folder, const std::string& bytes) {
  static std::atomic<int> counter{0};
  const auto stem = std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(counter++);
  const auto temporary = folder / (stem + ".tmp");
  {
    // The name is unique to this process and call, as on the other platforms, so truncating only
    // clears a leftover file of the same name.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return temporary.string() + ": cannot be written";
  }
  std::error_code error;
  // Renamed only after a whole write, so take() finds complete messages only.
  fs::rename(temporary, folder / (stem + kMessageEnding), error);
  if (!error) return {};
  fs::remove(temporary, error);
  return temporary.string() + ": cannot be renamed";
}

std::vector<std::string> take(const fs::path& folder, size_t limit) {
  std::error_code error;
  std::vector<std::string> messages;
  for (const auto& file : messageFilesOldestFirst(folder)) {
    std::vector<uint8_t> bytes;
    FileReadError readError;
    // Links are skipped; readRegularFile admits only regular files of at most `limit` bytes.
    if (!fs::is_symlink(file, error) && readRegularFile(file, limit, bytes, readError))
      messages.emplace_back(bytes.begin(), bytes.end());
    // Removed whether accepted or not, so a rejected file is not read again.
    fs::remove(file, error);
  }
  return messages;
}

}  // namespace corvantide::private_folder

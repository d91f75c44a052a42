// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/native/MessageFiles.h"

#include <algorithm>

namespace corvantide::private_folder {

namespace fs = std::filesystem;

std::vector<fs::path> messageFilesOldestFirst(const fs::path& folder) {
  // Pairs each file with its last write time for the sort.
  struct Found {
    fs::path path;
    fs::file_time_type time;
  };
  std::vector<Found> found;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->path().extension() == kMessageEnding) found.push_back({it->path(), it->last_write_time(error)});
  // std::sort is not stable, so files with equal times come in no set order.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.time < b.time; });
  std::vector<fs::path> paths;
  for (auto& file : found) paths.push_back(std::move(file.path));
  return paths;
}

}  // namespace corvantide::private_folder

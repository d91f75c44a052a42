// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message files of a private folder, shared by its platform halves.
#include <filesystem>
#include <vector>

namespace corvantide::private_folder {

inline constexpr const char* kMessageEnding = ".message";

// The folder's message files, oldest first (a message left while others are
// taken waits its turn behind them).
std::vector<std::filesystem::path> messageFilesOldestFirst(const std::filesystem::path& folder);

}  // namespace corvantide::private_folder

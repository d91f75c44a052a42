// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A folder that only its user can write into or read, for short messages
// between one user's programs (a second start of a window handing its files
// to the first). A message is written whole under a temporary name and then
// renamed, so a reader never sees half of one; a reader takes only files of
// its own user and removes what it takes.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace corvantide::private_folder {

// Makes `folder` readable and writable by its user alone, or checks the one
// there: a real folder (no link), the user's own, closed to everyone else.
// Empty when it is so; otherwise why not.
std::string prepare(const std::filesystem::path& folder);

// Leaves `bytes` in the prepared folder as a new message. Empty, or why not.
std::string leave(const std::filesystem::path& folder, const std::string& bytes);

// Takes every message in the folder, oldest first: regular files of this
// user of at most `limit` bytes. Every file taken, or refused, is removed.
std::vector<std::string> take(const std::filesystem::path& folder, size_t limit);

}  // namespace corvantide::private_folder

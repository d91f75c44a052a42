// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paths as the bytes the system gave: a file name with bytes that are no
// UTF-8 (a Latin-1 name, say) names its own file, so paths are looked at only
// byte by byte here and never converted to text.
#include <filesystem>
#include <string>

namespace corvantide {

// A path from the text the program keeps its file names in: the bytes as
// given on POSIX systems, UTF-8 on Windows (whose narrow paths would be read
// in the ANSI code page); and the same text back, for messages and for the
// code that keeps names as text.
std::filesystem::path pathFromText(const std::string& text);
std::string textOf(const std::filesystem::path& path);

// Whether the file name ends in `extension` (".corva"), ASCII letters in any case.
bool hasFileExtension(const std::filesystem::path& path, const char* extension);

// "." + the file's name + `suffix`, beside it: a file of ours that belongs
// to it (its lock, its temporary copy). Where that name would pass the
// systems' limit of 255 characters, it keeps the start of the file's name
// and a hash of the whole name in place of the rest.
std::filesystem::path companionFile(const std::filesystem::path& file,
                                    const std::filesystem::path::string_type& suffix);

// The file a path names once its symbolic links are followed (the path itself
// when it is no link, or a dangling link's target). Writers replace that
// file, so that a link keeps pointing at the new content.
std::filesystem::path followLinks(const std::filesystem::path& path);

}  // namespace corvantide

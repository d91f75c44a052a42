// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/PathNames.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>

namespace corvantide {

std::filesystem::path pathFromText(const std::string& text) {
#ifdef _WIN32
  // On Windows the bytes are taken as UTF-8 through u8string, so the ANSI code page never applies;
  // elsewhere they pass through unchanged.
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
#else
  return std::filesystem::path(text);
#endif
}

std::string textOf(const std::filesystem::path& path) {
#ifdef _WIN32
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
#else
  return path.string();
#endif
}

bool hasFileExtension(const std::filesystem::path& path, const char* extension) {
  const std::string name = textOf(path.filename());
  const size_t length = std::strlen(extension);
  // The name must be longer than the extension: a file named just ".corva" does not count.
  if (name.size() <= length) return false;
  for (size_t i = 0; i < length; ++i) {
    // Only ASCII letters are folded, so bytes of other encodings must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(name[name.size() - length + i]) != lower(extension[i])) return false;
  }
  return true;
}

std::filesystem::path companionFile(const std::filesystem::path& file,
                                    const std::filesystem::path::string_type& suffix) {
  using Native = std::filesystem::path::string_type;
  constexpr size_t kLongestName = 255;
  constexpr size_t kHashLength = 9;  // "~" and eight hex digits
  const Native name = file.filename().native();
  Native companion = Native(1, '.') + name + suffix;
  // Shortened only when the suffix leaves room for the hash: a 250-character name with suffix
  // ".lock" would give 256, so it keeps 255 - 1 - 9 - 5 = 240 characters of the name, then "~" and
  // eight hex digits, 255 in all.
  if (companion.size() > kLongestName && suffix.size() + 1 + kHashLength < kLongestName) {
    // FNV-1a over the name's own characters: the same in every program.
    uint32_t hash = 2166136261u;
    for (auto c : name) hash = (hash ^ static_cast<uint32_t>(c)) * 16777619u;
    Native digits(1, '~');
    for (int shift = 28; shift >= 0; shift -= 4)
      digits += static_cast<Native::value_type>("0123456789abcdef"[(hash >> shift) & 0xF]);
    const size_t kept = kLongestName - 1 - kHashLength - suffix.size();
    companion = Native(1, '.') + name.substr(0, kept) + digits + suffix;
  }
  return file.parent_path() / companion;
}

std::filesystem::path followLinks(const std::filesystem::path& path) {
  std::filesystem::path at = path;
  // A loop of links ends here like any other failure: the path as it stands.
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code error;
    // A path that is no link, or whose status cannot be read, ends the walk as it stands, as does
    // a dangling link's target.
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, error))) return at;
    const auto target = std::filesystem::read_symlink(at, error);
    if (error) return at;
    // A relative target is resolved against the link's own folder, not the working folder.
    at = target.is_absolute() ? target : at.parent_path() / target;
  }
  return at;
}

}  // namespace corvantide

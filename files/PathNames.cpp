// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/PathNames.h"

#include <cstring>
#include <string>
#include <system_error>

namespace corvantide {

std::filesystem::path pathFromText(const std::string& text) {
#ifdef _WIN32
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
  if (name.size() <= length) return false;
  for (size_t i = 0; i < length; ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(name[name.size() - length + i]) != lower(extension[i])) return false;
  }
  return true;
}

std::filesystem::path followLinks(const std::filesystem::path& path) {
  std::filesystem::path at = path;
  // A loop of links ends here like any other failure: the path as it stands.
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, error))) return at;
    const auto target = std::filesystem::read_symlink(at, error);
    if (error) return at;
    at = target.is_absolute() ? target : at.parent_path() / target;
  }
  return at;
}

}  // namespace corvantide

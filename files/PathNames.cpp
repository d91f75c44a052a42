#include "files/PathNames.h"

#include <cstring>
#include <string>
#include <system_error>

namespace corvantide {

bool hasFileExtension(const std::filesystem::path& path, const char* extension) {
  const std::string name = path.filename().string();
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

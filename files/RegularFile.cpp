#include "files/RegularFile.h"

#include <cerrno>
#include <cstring>

namespace corvantide {

std::string RegularFileProblem(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) return "no such file";
  if (error) return error.message();
  if (status.type() == std::filesystem::file_type::directory) return "a folder, not a file";
  if (status.type() != std::filesystem::file_type::regular) return "not a regular file";
  return {};
}

bool OpenRegularFile(const std::filesystem::path& path, std::ifstream& file, std::string& error) {
  error = RegularFileProblem(path);
  if (!error.empty()) return false;
  file.open(path, std::ios::binary);
  if (file) return true;
  error = std::strerror(errno);
  return false;
}

}  // namespace corvantide

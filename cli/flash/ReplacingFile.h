#pragma once
// Writes a file the safe way round: into a temporary file beside it, which
// replaces it only when everything was written. Until then, and after any
// failure, the file stays as it was, and an input that is also the output is
// read whole before it is replaced. Only a new or regular file is replaced;
// a symbolic link is written through to its target, and an existing file
// keeps its permissions. Every error text names the file.
#include <cstddef>
#include <filesystem>
#include <string>

namespace corvantide::cli {

class ReplacingFile {
 public:
  explicit ReplacingFile(std::filesystem::path path);
  // Removes the temporary file unless it was committed.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Creates the temporary file.
  bool open(std::string& error);
  bool write(const void* data, size_t size, std::string& error);
  // Flushes the temporary file to the disk and renames it over the file.
  bool commit(std::string& error);

 private:
  bool fail(std::string& error, const std::string& what);

  std::filesystem::path path_;    // as named
  std::filesystem::path target_;  // where the bytes go: path_, or what its link points to
  std::filesystem::path temporary_;
  int fd_ = -1;
};

}  // namespace corvantide::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Recognises factory bank files by the MD5 digest of their whole content.
// The digests are a data file of the program (beside it in a build tree, in
// share/corvantide/ when installed): a text file with one 32-digit
// hexadecimal digest per line ('#' starts a comment). Without that file, or
// with an empty one, no bank file counts as factory data. Only regular files
// are read, the table and the banks alike (RegularFile.h).

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace corvantide {

inline constexpr const char* kFactoryDigestsFileName = "corvantide-factory-digests.txt";

class FactoryDigests {
 public:
  FactoryDigests() = default;
  explicit FactoryDigests(const std::vector<std::string>& digests);

  // Lines that are not a digest are skipped.
  static FactoryDigests loadFromFile(const std::filesystem::path& file);
  // The program's table (FindDataFile).
  static FactoryDigests loadProgramData();
  // 32 lower-case hexadecimal digits of the file's MD5 digest; empty when the
  // file cannot be read.
  static std::string digestOf(const std::filesystem::path& file);

  bool isFactoryFile(const std::filesystem::path& file) const;
  size_t size() const { return digests_.size(); }

 private:
  std::set<std::string> digests_;
};

}  // namespace corvantide

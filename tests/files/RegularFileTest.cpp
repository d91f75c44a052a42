// SPDX-License-Identifier: GPL-3.0-or-later
// Only regular files are opened: a FIFO, a folder or a device is refused at
// once, with its reason, and never waited on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "files/RegularFile.h"

namespace corvantide {
namespace {

namespace fs = std::filesystem;

TEST(RegularFile, OpensRegularFilesAndRefusesEverythingElse) {
  const fs::path dir = fs::temp_directory_path() / ("regular_file_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "file") << "data";
  fs::create_symlink(dir / "file", dir / "link");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);

  struct Case {
    fs::path path;
    std::string problem;
  };
  for (const Case& c : {Case{dir / "file", ""}, Case{dir / "link", ""},
                        Case{dir / "fifo", "not a regular file"}, Case{dir, "a folder, not a file"},
                        Case{"/dev/null", "not a regular file"}, Case{dir / "missing", "no such file"}}) {
    SCOPED_TRACE(c.path.string());
    EXPECT_EQ(RegularFileProblem(c.path), c.problem);
    std::ifstream file;
    std::string error;
    EXPECT_EQ(OpenRegularFile(c.path, file, error), c.problem.empty());
    EXPECT_EQ(error, c.problem);
    EXPECT_EQ(file.is_open(), c.problem.empty());
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace corvantide

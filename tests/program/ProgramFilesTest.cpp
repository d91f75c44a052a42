// SPDX-License-Identifier: GPL-3.0-or-later
// Data files are found beside the program (a build tree) or in
// ../share/corvantide/ from its folder (an installed tree), the first first;
// a program knows whether it runs from an installed tree.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "program/ProgramFiles.h"

namespace corvantide {
namespace {

namespace fs = std::filesystem;

class DataFiles : public testing::Test {
 protected:
  void SetUp() override {
    prefix = fs::temp_directory_path() / ("corvantide_data_" + std::to_string(::getpid()) + "_" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(bin());
    fs::create_directories(share());
  }
  void TearDown() override { fs::remove_all(prefix); }
  fs::path bin() const { return prefix / "bin"; }
  fs::path share() const { return prefix / "share" / "corvantide"; }
  static void write(const fs::path& file) { std::ofstream(file) << "x\n"; }
  static bool same(const fs::path& a, const fs::path& b) { return !a.empty() && fs::equivalent(a, b); }

  fs::path prefix;
};

TEST_F(DataFiles, AreFoundBesideTheProgramFirstThenInTheInstalledDataFolder) {
  EXPECT_TRUE(FindDataFile("digests.txt", bin()).empty());

  write(share() / "digests.txt");
  EXPECT_TRUE(same(FindDataFile("digests.txt", bin()), share() / "digests.txt"));

  write(bin() / "digests.txt");
  EXPECT_TRUE(same(FindDataFile("digests.txt", bin()), bin() / "digests.txt"));
}

TEST_F(DataFiles, AFolderOfThatNameIsNoDataFile) {
  fs::create_directories(bin() / "digests.txt");
  fs::create_directories(share() / "digests.txt");
  EXPECT_TRUE(FindDataFile("digests.txt", bin()).empty());
}

TEST_F(DataFiles, AProgramBesideAShareFolderRunsFromAnInstalledTree) {
  EXPECT_TRUE(RunsFromInstalledTree(bin()));
  fs::remove_all(prefix / "share");
  EXPECT_FALSE(RunsFromInstalledTree(bin()));
  // The tests themselves run from a build tree.
  EXPECT_FALSE(RunsFromInstalledTree());
}

TEST(ProgramFolder, IsTheFolderOfTheRunningProgram) {
#ifdef _WIN32
  EXPECT_TRUE(fs::is_regular_file(ProgramFolder() / "program_tests.exe"));
#else
  EXPECT_TRUE(fs::is_regular_file(ProgramFolder() / "program_tests"));
#endif
}

}  // namespace
}  // namespace corvantide

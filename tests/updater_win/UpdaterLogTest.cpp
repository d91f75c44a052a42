// SPDX-License-Identifier: GPL-3.0-or-later
// The updater's log: texts appended unchanged, the 1 MiB rule once per
// process, and the per-user folder when the program's folder cannot be written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "updater_win/UpdaterLog.h"

namespace corvantide {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary mode, so the byte comparisons below see every line break exactly
// as written, with no newline translation.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class UpdaterLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep the folders of concurrent runs and of separate cases
    // apart.
    dir = fs::temp_directory_path() / ("updater_log_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Only the program folder exists beforehand; "state" is left absent, so a log that falls back
    // to it has to create it itself.
    fs::create_directories(dir / "program");
  }
  void TearDown() override { fs::remove_all(dir); }
  // The default log location: kFileName inside the writable program folder.
  fs::path logFile() const { return dir / "program" / UpdaterLog::kFileName; }

  fs::path dir;
};

TEST_F(UpdaterLogTest, EveryEntryEndsWithOneLineBreak) {
  // The program folder is writable here, so the state folder goes unused and path() stays on
  // logFile().
  UpdaterLog log(logFile(), dir / "state");
  log.append("2026/03/04 05:06:07 Target ver =2");
  // A text that already ends in a line break gets no second one; the other two each gain exactly
  // one.
  log.append("2026/03/04 05:06:07 Handshake success. product is 1\n");
  log.append("2026/03/04 05:06:07 Open USB success.");
  EXPECT_EQ(log.path(), logFile());
  EXPECT_EQ(Slurp(logFile()),
            "2026/03/04 05:06:07 Target ver =2\n2026/03/04 05:06:07 Handshake success. product is 1\n"
            "2026/03/04 05:06:07 Open USB success.\n");
}

// Each parameter pairs the size the log starts at with whether the first entry should set that
// file aside as the older log.
class SizeRule : public UpdaterLogTest, public ::testing::WithParamInterface<std::pair<size_t, bool>> {};

TEST_P(SizeRule, AFileAbove1MiBBecomesTheOlderLogAtTheFirstEntryOnly) {
  const auto [size, setAside] = GetParam();
  fs::path older = logFile();
  older += ".1";
  // A 32-byte older log; it is overwritten only when the current file is set aside.
  std::ofstream(older, std::ios::binary) << "2026/03/04 05:06:07 an older run";
  std::ofstream(logFile(), std::ios::binary) << std::string(size, 'x');
  UpdaterLog log(logFile(), dir / "state");
  log.append("a");
  // Above: kSizeLimit + 1 bytes move to ".1", replacing the 32-byte file, and the fresh log holds
  // "a\n", 2 bytes. Exactly: nothing moves, so the log is kSizeLimit + 2 bytes and ".1" stays at
  // 32.
  EXPECT_EQ(fs::file_size(logFile()), setAside ? 2 : size + 2);
  EXPECT_EQ(fs::file_size(older), setAside ? size : 32u);
  // Grown past the limit within this process: kept.
  std::ofstream(logFile(), std::ios::binary | std::ios::app) << std::string(UpdaterLog::kSizeLimit, 'y');
  log.append("b");
  EXPECT_EQ(Slurp(logFile()).substr(fs::file_size(logFile()) - 2), "b\n");
  EXPECT_GT(fs::file_size(logFile()), UpdaterLog::kSizeLimit);
}

// The two cases sit either side of the boundary: only a size strictly above kSizeLimit is set
// aside.
INSTANTIATE_TEST_SUITE_P(Sizes, SizeRule,
                         ::testing::Values(std::pair<size_t, bool>{UpdaterLog::kSizeLimit + 1, true},
                                           std::pair<size_t, bool>{UpdaterLog::kSizeLimit, false}),
                         [](const auto& p) { return p.param.second ? "Above" : "Exactly"; });

struct NamedCase {
  const char* name;
  std::string start;  // the file's first bytes; the rest up to 1 MiB + 1 is filler
  // Whether the first entry should move the file to ".1" and start it over.
  bool deleted;
};

// Prints only the case's name, since start can hold a NUL and unprintable bytes.
void PrintTo(const NamedCase& c, std::ostream* os) {
  *os << c.name;
}

class NamedLogSizeRule : public UpdaterLogTest, public ::testing::WithParamInterface<NamedCase> {};

// A file the user names as the log is set aside above 1 MiB only when it is a
// log of ours; anything else only gets the entries appended.
TEST_P(NamedLogSizeRule, SetsAsideOnlyALogOfOurs) {
  const fs::path file = dir / "named.log";
  std::string bytes = GetParam().start;
  // Pads with 'x' to kSizeLimit + 1 bytes, one past the limit, so only the file's first bytes
  // decide the case.
  bytes.resize(UpdaterLog::kSizeLimit + 1, 'x');
  std::ofstream(file, std::ios::binary) << bytes;
  // A file the user named, with no state folder to fall back to.
  UpdaterLog log(file, {}, UpdaterLog::Owner::User);
  log.append("a");
  // Kept files grow by "a\n": kSizeLimit + 1 + 2 = kSizeLimit + 3 bytes; set-aside files restart
  // at 2.
  EXPECT_EQ(fs::file_size(file), GetParam().deleted ? 2 : UpdaterLog::kSizeLimit + 3);
  EXPECT_EQ(fs::exists(dir / "named.log.1"), GetParam().deleted);
  EXPECT_EQ(Slurp(file).substr(fs::file_size(file) - 2), "a\n");
}

// The package start contains a NUL, so it is built with an explicit length of 9; the lookalike
// uses dashes where the entries use slashes, and is not taken as ours.
INSTANTIATE_TEST_SUITE_P(Files, NamedLogSizeRule,
                         ::testing::Values(NamedCase{"OurEntries", "2026/03/04 05:06:07 Open USB success.",
                                                     true},
                                           NamedCase{"APackage", std::string("R8Pack\0FS", 9), false},
                                           NamedCase{"OtherText", "my notes", false},
                                           NamedCase{"ALookalikeStamp", "2026-03-04 05:06:07 ", false}),
                         [](const auto& p) { return p.param.name; });

TEST_F(UpdaterLogTest, UnwritableProgramFolderSendsEntriesToTheStateFolder) {
  // A file where the folder should be cannot hold the log, whoever runs the test.
  std::ofstream(dir / "installed") << "";
  // Every path under a regular file fails to be created, so the log must move to the state folder,
  // creating both state and corvantide.
  UpdaterLog log(dir / "installed" / UpdaterLog::kFileName, dir / "state" / "corvantide");
  log.append("kept");
  EXPECT_EQ(log.path(), dir / "state" / "corvantide" / UpdaterLog::kFileName);
  EXPECT_EQ(Slurp(log.path()), "kept\n");
}

TEST_F(UpdaterLogTest, AnInstalledProgramGivesNoFileBesideItAndLogsInTheStateFolder) {
  // An empty program path means no file beside the program; the log goes straight to the state
  // folder.
  UpdaterLog log({}, dir / "state" / "corvantide");
  log.append("kept");
  EXPECT_EQ(log.path(), dir / "state" / "corvantide" / UpdaterLog::kFileName);
  EXPECT_EQ(Slurp(log.path()), "kept\n");
}

TEST_F(UpdaterLogTest, NothingWritableDropsTheText) {
  std::ofstream(dir / "blocked") << "";
  // Both candidates sit under the regular file "blocked", so neither can be created; append must
  // not fail loudly, and path() reports the loss by being empty.
  UpdaterLog log(dir / "blocked" / UpdaterLog::kFileName, dir / "blocked" / "state");
  log.append("lost");
  EXPECT_TRUE(log.path().empty());
}

}  // namespace
}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a file whole, reading only regular files, the temporary files
// beside a target and the lock of a file being changed.
#include "files/FileReplacement.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include <algorithm>
#include <fstream>

#include "files/FileLock.h"
#include "files/RegularFile.h"
#include "files/TemporaryFiles.h"
#include "tests/support/FullDisk.h"

namespace corvantide {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test; tests run in parallel processes.
class Scratch {
 public:
  Scratch() : folder_(fs::temp_directory_path() / ("corvantide-files-" + std::to_string(::getpid()))) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  ~Scratch() { fs::remove_all(folder_); }
  std::string path(const std::string& name) const { return (folder_ / name).string(); }
  const fs::path& folder() const { return folder_; }

 private:
  fs::path folder_;
};

void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool replace(const std::string& path, const std::string& text, std::string* reason = nullptr) {
  return replaceFileWith(path, text.data(), text.size(), reason);
}

// Every name in the folder, hidden ones too.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The number of a process that has ended.
pid_t endedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

mode_t modeOf(const std::string& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

TEST(FileReplacement, ReplacesTheContentWhole) {
  Scratch scratch;
  const auto target = scratch.path("bank.corva");
  writeText(target, "old content");
  ASSERT_TRUE(replace(scratch.path("bank.corva"), "new"));
  EXPECT_EQ(readText(target), "new");
  EXPECT_EQ(namesIn(scratch.folder()), std::vector<std::string>{"bank.corva"});
}

TEST(FileReplacement, AFullDiskLeavesTheOldFileAndNoTemporary) {
  Scratch scratch;
  const auto target = scratch.path("bank.corva");
  writeText(target, "old content");
  std::string reason;
  {
    testkit::FullDisk full;
    EXPECT_FALSE(replace(scratch.path("bank.corva"), "new content that does not fit", &reason));
  }
  EXPECT_EQ(reason, "File too large");
  EXPECT_EQ(readText(target), "old content");
  EXPECT_EQ(namesIn(scratch.folder()), std::vector<std::string>{"bank.corva"});
}

TEST(FileReplacement, UnwritablePlaceFailsAndEmptyContentDeletes) {
  Scratch scratch;
  writeText(scratch.path("plain"), "x");
  std::string reason;
  EXPECT_FALSE(replace(scratch.path("missing/bank.corva"), "data", &reason));
  EXPECT_EQ(reason, "No such file or directory");
  EXPECT_TRUE(replace(scratch.path("plain"), ""));
  EXPECT_FALSE(fs::exists(scratch.path("plain")));
}

// An edit through a link changes the file the link points to, and a bank
// keeps its permissions.
TEST(FileReplacement, LinksStayAndModesAreKept) {
  Scratch scratch;
  std::filesystem::create_directory(scratch.path("real"));
  writeText(scratch.path("real/bank.corva"), "old");
  ::chmod(scratch.path("real/bank.corva").c_str(), 0640);
  std::filesystem::create_symlink("real/bank.corva", scratch.path("link.corva"));
  ASSERT_TRUE(replace(scratch.path("link.corva"), "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(scratch.path("link.corva")));
  EXPECT_EQ(readText(scratch.path("real/bank.corva")), "new");
  EXPECT_EQ(modeOf(scratch.path("real/bank.corva")), 0640u);
  EXPECT_EQ(namesIn(scratch.path("real")), std::vector<std::string>{"bank.corva"});
}

// The temporary files that killed writers left in a folder are removed by the
// first writer there in a run, whatever file they were for; one of a process
// that still runs is not. The folder is looked through once: later writes
// leave a file left meanwhile for the next run.
TEST(TemporaryFiles, TheFirstWriterInAFolderRemovesStaleOnes) {
  Scratch scratch;
  const auto ended = std::to_string(endedProcess());
  const auto stale = ".bank.corva.tmp-" + ended;
  const auto running = ".bank.corva.tmp-" + std::to_string(::getppid());
  for (const auto& name :
       {stale, running, std::string(".other.corva.tmp-1"), ".other.corva.tmp-" + ended, "notes.tmp-" + ended})
    writeText(scratch.path(name), "left behind");
  ASSERT_TRUE(replace(scratch.path("bank.corva"), "new"));
  EXPECT_EQ(namesIn(scratch.folder()),
            (std::vector<std::string>{running, ".other.corva.tmp-1", "bank.corva", "notes.tmp-" + ended}));
  writeText(scratch.path(stale), "left meanwhile");
  ASSERT_TRUE(replace(scratch.path("bank.corva"), "newer"));
  EXPECT_TRUE(std::filesystem::exists(scratch.path(stale)));
  EXPECT_EQ(temporaryFileFor(scratch.path("b.corva")).filename().string(),
            ".b.corva.tmp-" + std::to_string(::getpid()));
}

// A bank's name may take the whole of the system's 255 bytes: its lock and
// temporary files keep to the limit, and two such names that differ only at
// the end get files of their own.
TEST(TemporaryFiles, LongNamesGetNamesWithinTheLimit) {
  Scratch scratch;
  const std::string start(244, 'n');
  const auto first = scratch.path(start + "-one.corva");
  const auto second = scratch.path(start + "-two.corva");
  for (const auto& path : {first, second}) {
    SCOPED_TRACE(path);
    std::string reason;
    const auto lock = FileLock::acquire(path, reason, std::chrono::milliseconds(0));
    ASSERT_NE(lock, nullptr) << reason;
    ASSERT_TRUE(replace(path, "new", &reason)) << reason;
    EXPECT_EQ(readText(path), "new");
    EXPECT_LE(temporaryFileFor(path).filename().native().size(), 255u);
    EXPECT_LE(FileLock::lockFileFor(path).filename().native().size(), 255u);
  }
  EXPECT_NE(temporaryFileFor(first), temporaryFileFor(second));
  EXPECT_NE(FileLock::lockFileFor(first), FileLock::lockFileFor(second));
  EXPECT_EQ(FileLock::lockFileFor(scratch.path("bank.corva")).filename(), ".bank.corva.lock")
      << "short names as before";
}

// A program stopped while it writes leaves no temporary file: here the
// write itself ends the process (past the file size limit, SIGXFSZ), as a
// Ctrl+C or a kill would.
TEST(TemporaryFiles, ASignalWhileWritingRemovesTheTemporaryFile) {
  Scratch scratch;
  writeText(scratch.path("bank.corva"), "old content");
  EXPECT_EXIT(
      {
        removeTemporaryFilesOnSignals();
        rlimit small;
        ::getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &small);
        replace(scratch.path("bank.corva"), "new content that ends the program");
      },
      ::testing::KilledBySignal(SIGXFSZ), "");
  EXPECT_EQ(namesIn(scratch.folder()), std::vector<std::string>{"bank.corva"});
  EXPECT_EQ(readText(scratch.path("bank.corva")), "old content");
}

TEST(TemporaryFiles, AGuardedFileGoesWithASignal) {
  Scratch scratch;
  const auto path = scratch.path(".bank.corva.lock");
  EXPECT_EXIT(
      {
        removeTemporaryFilesOnSignals();
        writeText(path, "");
        TemporaryFileGuard guard(path);
        std::raise(SIGTERM);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_FALSE(std::filesystem::exists(path));
}

struct UnreadableCase {
  const char* label;
  const char* reason;
  bool missing;
};

class RegularFileRefuses : public ::testing::TestWithParam<UnreadableCase> {};

// Nothing but a regular file within the limit is read, and nothing blocks.
TEST_P(RegularFileRefuses, AnythingButARegularFile) {
  Scratch scratch;
  ::mkfifo(scratch.path("fifo").c_str(), 0600);
  std::filesystem::create_directory(scratch.path("folder"));
  writeText(scratch.path("large"), "eleven bytes");
  std::vector<uint8_t> bytes = {1};
  FileReadError error;
  EXPECT_FALSE(readRegularFile(scratch.path(GetParam().label), 10, bytes, error));
  EXPECT_EQ(error.reason, GetParam().reason);
  EXPECT_EQ(error.missing, GetParam().missing);
  EXPECT_TRUE(bytes.empty());

  FileReadError mapError;
  EXPECT_EQ(mapRegularFile(scratch.path(GetParam().label), 10, mapError), nullptr);
  EXPECT_EQ(mapError.reason, GetParam().reason);
  EXPECT_EQ(mapError.missing, GetParam().missing);
}

// A mapped file's bytes are those it had when mapped, also after a new
// content replaced it; an empty file maps to no bytes.
TEST(RegularFile, MapsTheBytesItHadWhenMapped) {
  Scratch scratch;
  const auto path = scratch.path("index");
  writeText(path, "first content");
  FileReadError error;
  const auto mapped = mapRegularFile(path, 100, error);
  ASSERT_NE(mapped, nullptr) << error.reason;
  ASSERT_TRUE(replaceFileWith(path, "second", 6));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapped->data()), mapped->size()), "first content");
  EXPECT_EQ(mapRegularFile(path, 100, error)->size(), 6u);
  writeText(path, "");
  const auto empty = mapRegularFile(path, 100, error);
  ASSERT_NE(empty, nullptr) << error.reason;
  EXPECT_EQ(empty->size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Paths, RegularFileRefuses,
                         ::testing::Values(UnreadableCase{"fifo", "not a regular file", false},
                                           UnreadableCase{"folder", "a folder, not a file", false},
                                           UnreadableCase{"large", "larger than 10 bytes", false},
                                           UnreadableCase{"missing", "no such file", true}),
                         [](const ::testing::TestParamInfo<UnreadableCase>& c) { return c.param.label; });

TEST(FileLock, ASecondChangeWaitsForTheFirst) {
  Scratch scratch;
  std::string reason;
  auto first = FileLock::acquire(scratch.path("bank.corva"), reason);
  ASSERT_NE(first, nullptr) << reason;
  EXPECT_TRUE(std::filesystem::exists(scratch.path(".bank.corva.lock")));
  EXPECT_EQ(FileLock::acquire(scratch.path("bank.corva"), reason, std::chrono::milliseconds(50)), nullptr);
  EXPECT_EQ(reason, "another program is changing it");

  std::unique_ptr<FileLock> second;
  std::thread waiting([&] {
    std::string why;
    second = FileLock::acquire(scratch.path("bank.corva"), why);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  first.reset();
  waiting.join();
  EXPECT_NE(second, nullptr);
  second.reset();
  EXPECT_EQ(namesIn(scratch.folder()), std::vector<std::string>{}) << "the lock file goes with the lock";
}

}  // namespace
}  // namespace corvantide

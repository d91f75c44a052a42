// Replacing a file whole, reading only regular files, the temporary files
// beside a target and the lock of a file being changed.
#include "manager/data/FileReplacement.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "manager/data/FileLock.h"
#include "manager/data/RegularFile.h"
#include "manager/data/TemporaryFiles.h"
#include "tests/manager/data/TestPatches.h"
#include "tests/support/FullDisk.h"

namespace corvantide {
namespace {

// The C string is wrapped without its terminating zero, so the file gets exactly the visible
// characters.
juce::MemoryBlock text(const char* s) {
  return juce::MemoryBlock(s, std::strlen(s));
}

// Every name in the folder, hidden ones too.
std::vector<std::string> namesIn(const juce::File& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.getFullPathName().toStdString()))
    names.push_back(entry.path().filename().string());
  // The names are sorted so that comparisons do not depend on the order in which the directory is
  // listed.
  std::sort(names.begin(), names.end());
  return names;
}

// The number of a process that has ended.
pid_t endedProcess() {
  // A child process exits at once and is reaped before its pid is returned, so the number names a
  // process that has already ended.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

mode_t modeOf(const std::string& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  // Only the permission bits (07777) are kept. If stat fails, the zero-initialised struct gives a
  // mode of 0.
  return status.st_mode & 07777;
}

// After a successful replacement the target holds only the new bytes, and no temporary file is
// left beside it.
TEST(FileReplacement, ReplacesTheContentWhole) {
  test::ScratchFolder scratch;
  const auto target = scratch.file("bank.corva");
  target.replaceWithText("old content");
  ASSERT_TRUE(replaceFileWith(scratch.path("bank.corva"), text("new")));
  EXPECT_EQ(target.loadFileAsString(), "new");
  EXPECT_EQ(namesIn(scratch.folder()), std::vector<std::string>{"bank.corva"});
}

TEST(FileReplacement, AFullDiskLeavesTheOldFileAndNoTemporary) {
  test::ScratchFolder scratch;
  const auto target = scratch.file("bank.corva");
  target.replaceWithText("old content");
  std::string reason;
  {
    // FullDisk makes writes fail only within this scope. The reason carries the system's error
    // text, and both the old content and the folder listing must stay untouched.
    testkit::FullDisk full;
    EXPECT_FALSE(replaceFileWith(scratch.path("bank.corva"), text("new content that does not fit"), &reason));
  }
  EXPECT_EQ(reason, "File too large");
  EXPECT_EQ(target.loadFileAsString(), "old content");
  EXPECT_EQ(namesIn(scratch.folder()), std::vector<std::string>{"bank.corva"});
}

TEST(FileReplacement, UnwritablePlaceFailsAndEmptyContentDeletes) {
  test::ScratchFolder scratch;
  scratch.file("plain").replaceWithText("x");
  std::string reason;
  // A target in a folder that does not exist fails with the system's text for that error.
  EXPECT_FALSE(replaceFileWith(scratch.path("missing/bank.corva"), text("data"), &reason));
  EXPECT_EQ(reason, "No such file or directory");
  // An empty MemoryBlock removes the target instead of writing zero bytes to it.
  EXPECT_TRUE(replaceFileWith(scratch.path("plain"), juce::MemoryBlock()));
  EXPECT_FALSE(scratch.file("plain").exists());
}

// An edit through a link changes the file the link points to, and a bank
// keeps its permissions.
TEST(FileReplacement, LinksStayAndModesAreKept) {
  test::ScratchFolder scratch;
  std::filesystem::create_directory(scratch.path("real"));
  scratch.file("real/bank.corva").replaceWithText("old");
  ::chmod(scratch.path("real/bank.corva").c_str(), 0640);
  // The link is relative, so it resolves against the folder that holds the link.
  std::filesystem::create_symlink("real/bank.corva", scratch.path("link.corva"));
  ASSERT_TRUE(replaceFileWith(scratch.path("link.corva"), text("new")));
  EXPECT_TRUE(std::filesystem::is_symlink(scratch.path("link.corva")));
  EXPECT_EQ(scratch.file("real/bank.corva").loadFileAsString(), "new");
  EXPECT_EQ(modeOf(scratch.path("real/bank.corva")), 0640u);
  // No temporary file is left beside the file the link resolves to.
  EXPECT_EQ(namesIn(scratch.file("real")), std::vector<std::string>{"bank.corva"});
}

// A temporary file that a killed writer left is removed by the next writer of
// the same file; one of a process that still runs is not.
TEST(TemporaryFiles, TheNextWriterRemovesStaleOnes) {
  test::ScratchFolder scratch;
  // A temporary named with an ended pid is stale. One named with the parent's pid (the running
  // test runner) must stay, and one belonging to another target is left whatever its pid.
  const auto stale = ".bank.corva.tmp-" + std::to_string(endedProcess());
  const auto running = ".bank.corva.tmp-" + std::to_string(::getppid());
  for (const auto& name : {stale, running, std::string(".other.corva.tmp-1")})
    scratch.file(name).replaceWithText("left behind");
  ASSERT_TRUE(replaceFileWith(scratch.path("bank.corva"), text("new")));
  EXPECT_EQ(namesIn(scratch.folder()),
            (std::vector<std::string>{running, ".other.corva.tmp-1", "bank.corva"}));
  // A temporary's name is a dot, the target's file name, ".tmp-" and the writing process's pid.
  EXPECT_EQ(temporaryFileFor(scratch.path("b.corva")).filename().string(),
            ".b.corva.tmp-" + std::to_string(::getpid()));
}

// A program stopped while it writes leaves no temporary file: here the
// write itself ends the process (past the file size limit, SIGXFSZ), as a
// Ctrl+C or a kill would.
TEST(TemporaryFiles, ASignalWhileWritingRemovesTheTemporaryFile) {
  test::ScratchFolder scratch;
  scratch.file("bank.corva").replaceWithText("old content");
  // EXPECT_EXIT runs the body in a child process. The signal handlers are installed first, then
  // the file size limit is cut to 16 bytes so that the longer write raises SIGXFSZ part way. The
  // handler must remove the temporary and still let the process die by that same signal.
  EXPECT_EXIT(
      {
        removeTemporaryFilesOnSignals();
        rlimit small;
        ::getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &small);
        replaceFileWith(scratch.path("bank.corva"), text("new content that ends the program"));
      },
      ::testing::KilledBySignal(SIGXFSZ), "");
  // Back in the parent, the target keeps its old content and is the only name in the folder.
  EXPECT_EQ(namesIn(scratch.folder()), std::vector<std::string>{"bank.corva"});
  EXPECT_EQ(scratch.file("bank.corva").loadFileAsString(), "old content");
}

TEST(TemporaryFiles, AGuardedFileGoesWithASignal) {
  test::ScratchFolder scratch;
  const auto path = scratch.path(".bank.corva.lock");
  // TemporaryFileGuard registers the lock path with the signal handlers. A SIGTERM raised while
  // the guard lives must remove the file and still end the child by SIGTERM.
  EXPECT_EXIT(
      {
        removeTemporaryFilesOnSignals();
        scratch.file(".bank.corva.lock").create();
        TemporaryFileGuard guard(path);
        std::raise(SIGTERM);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_FALSE(std::filesystem::exists(path));
}

// label is both the path under the scratch folder and the generated test name; reason and missing
// are the expected FileReadError fields.
struct UnreadableCase {
  const char* label;
  const char* reason;
  bool missing;
};

class RegularFileRefuses : public ::testing::TestWithParam<UnreadableCase> {};

// Nothing but a regular file within the limit is read, and nothing blocks.
TEST_P(RegularFileRefuses, AnythingButARegularFile) {
  test::ScratchFolder scratch;
  ::mkfifo(scratch.path("fifo").c_str(), 0600);
  std::filesystem::create_directory(scratch.path("folder"));
  // This text is longer than the 10-byte limit passed below.
  scratch.file("large").replaceWithText("eleven bytes");
  // The buffer starts non-empty so that each case shows it is emptied on refusal.
  std::vector<uint8_t> bytes = {1};
  FileReadError error;
  EXPECT_FALSE(readRegularFile(scratch.path(GetParam().label), 10, bytes, error));
  EXPECT_EQ(error.reason, GetParam().reason);
  EXPECT_EQ(error.missing, GetParam().missing);
  EXPECT_TRUE(bytes.empty());
}

// Only a path that does not exist sets missing; the other refusals name why the file exists but
// cannot be read.
INSTANTIATE_TEST_SUITE_P(Paths, RegularFileRefuses,
                         ::testing::Values(UnreadableCase{"fifo", "not a regular file", false},
                                           UnreadableCase{"folder", "a folder, not a file", false},
                                           UnreadableCase{"large", "larger than 10 bytes", false},
                                           UnreadableCase{"missing", "no such file", true}),
                         [](const ::testing::TestParamInfo<UnreadableCase>& c) { return c.param.label; });

TEST(FileLock, ASecondChangeWaitsForTheFirst) {
  test::ScratchFolder scratch;
  std::string reason;
  // The lock takes the form of a hidden ".bank.corva.lock" file beside the target, and bank.corva
  // itself is never created.
  auto first = FileLock::acquire(scratch.path("bank.corva"), reason);
  ASSERT_NE(first, nullptr) << reason;
  EXPECT_TRUE(std::filesystem::exists(scratch.path(".bank.corva.lock")));
  // A second acquire that may wait only 50 ms gives up and returns nullptr, with the reason filled
  // in.
  EXPECT_EQ(FileLock::acquire(scratch.path("bank.corva"), reason, std::chrono::milliseconds(50)), nullptr);
  EXPECT_EQ(reason, "another program is changing it");

  std::unique_ptr<FileLock> second;
  // With no wait given, this acquire blocks until the first lock is released about 100 ms later,
  // and then succeeds.
  std::thread waiting([&] {
    std::string why;
    second = FileLock::acquire(scratch.path("bank.corva"), why);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  first.reset();
  waiting.join();
  EXPECT_NE(second, nullptr);
  second.reset();
  // Releasing the last lock deletes its file, so the folder ends up empty.
  EXPECT_EQ(namesIn(scratch.folder()), std::vector<std::string>{}) << "the lock file goes with the lock";
}

}  // namespace
}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
// What the bank commands do to the files themselves: a file that cannot be
// read is never written, a factory bank never changes, a write that fails
// says so, names are the bytes given, links and modes stay, and two programs
// changing one file take turns.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>
#include <future>

#include "files/FileLock.h"
#include "manager/data/EditMessages.h"
#include "tests/cli/manager/BankCli.h"
#include "tests/support/FullDisk.h"

extern char** environ;

namespace corvantide::cli {
namespace {

using ::testing::HasSubstr;

// The bytes of a regular file (opening anything else could block).
std::string contentOf(const std::string& path) {
  if (!std::filesystem::is_regular_file(path)) return "(not a regular file)";
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every name in the folder, hidden ones too.
Strings namesIn(const std::string& folder) {
  Strings names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct BrokenFile {
  const char* label;
  const char* reason;
  void (*make)(const std::string& path);
};

class UnreadableBank : public BankCli, public ::testing::WithParamInterface<BrokenFile> {};

// One delete used to empty a whole bank, and a copy from such a file emptied
// the slots it was copied onto.
TEST_P(UnreadableBank, IsNeitherWrittenNorCopiedAndEveryCommandSaysWhy) {
  const auto broken = path("broken.corva");
  GetParam().make(broken);
  const auto before = contentOf(broken);
  const auto good = singleFile("good.corva", 4);
  const std::vector<Args> commands = {{"bank", "ls", broken},
                                      {"bank", "delete", broken, "0"},
                                      {"bank", "rename", broken, "0", "Name"},
                                      {"bank", "move", broken, "3", "0"},
                                      {"bank", "copy", broken, "0-3", good, "0"},
                                      {"bank", "copy", good, "0", broken, "5"}};
  for (const auto& args : commands) {
    const auto result = run(args);
    EXPECT_EQ(result.code, kExitFailed) << args[1];
    EXPECT_THAT(result.err, HasSubstr(messages::cannotReadBankFile(broken, GetParam().reason).toStdString()))
        << args[1];
  }
  EXPECT_EQ(contentOf(broken), before);
  EXPECT_EQ(names(good, 4), (Strings{"p0", "p1", "p2", "p3"}));
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableBank,
    ::testing::Values(BrokenFile{"NotAnArchive", "not a bank file (no whole archive)",
                                 [](const std::string& p) { writeBytes(p, "no archive at all"); }},
                      BrokenFile{"Truncated", "not a bank file (no whole archive)",
                                 [](const std::string& p) {
                                   CorvaDat bank;
                                   testkit::fillNumbered(bank, 128);
                                   writeSingleBankFile(bank, p);
                                   std::filesystem::resize_file(p, std::filesystem::file_size(p) - 30);
                                 }},
                      BrokenFile{"OverTheReadLimit", "larger than 16777216 bytes",
                                 [](const std::string& p) {
                                   std::filesystem::resize_file((writeBytes(p, ""), p), 16777217);
                                 }},
                      BrokenFile{"Fifo", "not a regular file",
                                 [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }}),
    [](const ::testing::TestParamInfo<BrokenFile>& c) { return c.param.label; });

// Factory banks are never changed: not by an edit, and not by `bank new`.
TEST_F(BankCli, AFactoryBankIsShownAndNeverReplaced) {
  const auto bank = singleFile("factory.corva", 2);
  factory = FactoryDigests({FactoryDigests::digestOf(bank)});
  const auto before = contentOf(bank);
  EXPECT_EQ(run({"bank", "ls", bank, "--json"}).out.rfind("{\"kind\": \"single\", \"factory\": true, ", 0),
            0u);
  EXPECT_EQ(run({"bank", "ls", bank}).out.rfind("factory bank (never changed)\n", 0), 0u);
  for (const Args& args : {Args{"bank", "new", bank}, Args{"bank", "delete", bank, "0"}}) {
    const auto result = run(args);
    EXPECT_EQ(result.code, kExitFailed);
    EXPECT_EQ(result.err, std::string(messages::kReadOnly) + "\n");
  }
  EXPECT_EQ(contentOf(bank), before);
}

// `bank new` used to check only that a file was there afterwards.
TEST_F(BankCli, NewSaysWhenItCouldNotWrite) {
  const auto bank = singleFile("kept.corva", 2);
  Result full;
  {
    testkit::FullDisk disk;
    full = run({"bank", "new", bank});
  }
  EXPECT_EQ(full.code, kExitFailed);
  EXPECT_EQ(full.err, "cannot write " + bank + ": File too large\n");
  EXPECT_EQ(names(bank, 2), (Strings{"p0", "p1"}));
  const auto missing = run({"bank", "new", path("missing/new.corva")});
  EXPECT_EQ(missing.code, kExitFailed);
  EXPECT_EQ(missing.err, "cannot write " + path("missing/new.corva") + ": No such file or directory\n");
  EXPECT_EQ(namesIn(path("")), (Strings{"kept.corva"})) << "no temporary or lock file is left";
}

// Bytes that are no UTF-8 used to overrun the heap when they were turned into
// text, and a Latin-1 file name became another file's name.
TEST_F(BankCli, FileNamesAreTheBytesGivenAndPatchNamesAreCheckedAsBytes) {
  const auto latin1 = singleFile("caf\xe9.corva", 3);
  EXPECT_EQ(run({"bank", "rename", latin1, "1", "New Name"}).code, kExitOk);
  EXPECT_EQ(names(latin1, 2), (Strings{"p0", "New Name"}));
  EXPECT_EQ(namesIn(path("")), (Strings{"caf\xe9.corva"}));
  for (const std::string name : {"\xff\xfe\xfd\xfc", "caf\xe9", "\xe2\x82", "tab\there", "two\nlines"}) {
    const auto refused = run({"bank", "rename", latin1, "1", name});
    EXPECT_EQ(refused.code, kExitFailed) << testkit::label(name);
    EXPECT_EQ(refused.err, std::string(messages::kNameIllegal) + "\n") << testkit::label(name);
  }
  EXPECT_EQ(names(latin1, 2), (Strings{"p0", "New Name"}));

  // Such a name in a message is shown, not misread.
  writeBytes(path("d\xe9j\xe0.corva"), "no archive");
  const auto unreadable = run({"bank", "ls", path("d\xe9j\xe0.corva")});
  EXPECT_EQ(unreadable.code, kExitFailed);
  EXPECT_THAT(unreadable.err, HasSubstr("d\xc3\xa9j\xc3\xa0.corva (not a bank file (no whole archive))"));
}

// An edit through a link used to replace the link with a file and leave the
// bank it pointed to unchanged; and every edit made a bank 0644.
TEST_F(BankCli, AnEditThroughALinkChangesItsTargetAndKeepsTheMode) {
  std::filesystem::create_directory(path("real"));
  const auto real = singleFile("real/bank.corva", 3);
  ::chmod(real.c_str(), 0600);
  std::filesystem::create_symlink("real/bank.corva", path("link.corva"));
  EXPECT_EQ(run({"bank", "delete", path("link.corva"), "0"}).code, kExitOk);
  EXPECT_TRUE(std::filesystem::is_symlink(path("link.corva")));
  EXPECT_EQ(names(real, 2), (Strings{"", "p1"}));
  struct stat status {};
  ::stat(real.c_str(), &status);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  EXPECT_EQ(namesIn(path("real")), (Strings{"bank.corva"}));
}

TEST_F(BankCli, AnEditWaitsWhileAnotherProgramChangesTheFile) {
  const auto bank = singleFile("busy.corva", 3);
  std::string reason;
  auto other = FileLock::acquire(bank, reason);
  ASSERT_NE(other, nullptr) << reason;
  auto edit = std::async(std::launch::async, [&] { return run({"bank", "rename", bank, "1", "Later"}); });
  EXPECT_EQ(edit.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
  EXPECT_EQ(names(bank, 2), (Strings{"p0", "p1"}));
  other.reset();
  EXPECT_EQ(edit.get().code, kExitOk);
  EXPECT_EQ(names(bank, 2), (Strings{"p0", "Later"}));
}

// The program itself, twice at once on one file, round after round: both
// changes always arrive (without the lock one was lost nearly every time).
TEST_F(BankCli, TwoProgramsEditingOneFileLoseNothing) {
  const auto bank = singleFile("shared.corva", 2);
  for (int round = 0; round < 10; ++round) {
    std::vector<pid_t> programs;
    for (int slot = 0; slot < 2; ++slot) {
      const std::string name = "r" + std::to_string(round) + "s" + std::to_string(slot);
      const std::string slotText = std::to_string(slot);
      const char* argv[] = {CORVANTIDE_MANAGER_CLI_EXE, "bank",       "rename", bank.c_str(),
                            slotText.c_str(),           name.c_str(), nullptr};
      pid_t pid = 0;
      ASSERT_EQ(::posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ), 0);
      programs.push_back(pid);
    }
    for (pid_t pid : programs) {
      int status = 0;
      ::waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ASSERT_EQ(names(bank, 2),
              (Strings{"r" + std::to_string(round) + "s0", "r" + std::to_string(round) + "s1"}))
        << "round " << round;
  }
}

}  // namespace
}  // namespace corvantide::cli

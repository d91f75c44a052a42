// SPDX-License-Identifier: GPL-3.0-or-later
// Runs corvantide-flash as a user would: packs component files, inspects the
// package, and checks output and exit status.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "package/Edition.h"
#include "package/PackageWriter.h"
#include "tests/support/RunProgram.h"

namespace corvantide {
namespace {

namespace fs = std::filesystem;

using Outcome = testkit::ProgramRun;

// Binary mode keeps every byte, including '\0', as written, which the whole-file package
// comparisons below depend on.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test a scratch directory and a way to run the program under test.
class FlashCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name go into the directory name, so concurrent test processes and
    // separate tests get distinct directories.
    dir_ = fs::temp_directory_path() / ("flash_cli_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  // remove_all also clears the packages and temporary files the program wrote.
  void TearDown() override { fs::remove_all(dir_); }

  // The temporary ofstream is flushed and closed at the end of this statement, before the program
  // under test reads the file.
  fs::path file(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // CORVANTIDE_FLASH_EXE is the executable's path, supplied by the build; the outcome carries exit
  // status, standard output and standard error.
  Outcome flash(const std::vector<std::string>& args) {
    return testkit::RunProgram(CORVANTIDE_FLASH_EXE, args);
  }

  fs::path dir_;
};

TEST_F(FlashCli, PacksAndInspectsAsTextAndJson) {
  const fs::path code = file("code.bin", "abc");
  const fs::path keys = file("keys.bin", std::string(1024, '\0') + "abc");
  const std::string package = (dir_ / "update.dat").string();
  // Components are "NAME=FILE[:VERSION]": the first gives version 1.5, while the second has no
  // colon and the third an empty version, and both report "".
  const Outcome pack =
      flash({"pack", "--edition", "WD", "-o", package, "R8_wd patch=" + code.string() + ":1.5",
             "stm32F030 code=" + keys.string(), "R8_s code=" + code.string() + ":"});
  ASSERT_EQ(pack.status, 0) << pack.err;

  const Outcome json = flash({"inspect", package, "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  // The keyboard controller sums 1024-byte blocks: a zero block (0xFFFF) and "abc" (0x3B9D).
  EXPECT_EQ(
      json.out,
      "{\n"
      "  \"edition\": {\"number\": 3, \"code\": \"WD\"},\n"
      "  \"edition_source\": \"header\",\n"
      "  \"components\": [\n"
      "    {\"index\": 1, \"name\": \"R8_wd patch\", \"version\": \"1.5\", \"length\": 3, "
      "\"flash_address\": \"0x42200000\", \"target\": 0, \"chip\": \"main board\", \"checksum\": "
      "\"0x00003B9D\"},\n"
      "    {\"index\": 2, \"name\": \"stm32F030 code\", \"version\": \"\", \"length\": 1027, "
      "\"flash_address\": \"0x08002800\", \"target\": 2, \"chip\": \"keyboard controller (STM32F030)\", "
      "\"checksum\": \"0x00013B9C\"},\n"
      "    {\"index\": 3, \"name\": \"R8_s code\", \"version\": \"\", \"length\": 3, "
      "\"flash_address\": \"0x40020000\", \"target\": 3, \"chip\": \"Grande second main board\", "
      "\"checksum\": \"0x00003B9D\"}\n"
      "  ]\n"
      "}\n");

  const Outcome text = flash({"inspect", package});
  ASSERT_EQ(text.status, 0) << text.err;
  // Text output is checked by fragments only, so its layout around these substrings may change
  // without failing the test.
  EXPECT_NE(text.out.find("Edition:    3 (WD), from the header"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Components: 3"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("stm32F030 code"), std::string::npos);
  EXPECT_NE(text.out.find("0x08002800  2 keyboard controller (STM32F030)"), std::string::npos) << text.out;
}

// The header names no edition, so inspect falls back to the file name R8_FS_1.0.dat, reporting FS
// as number 1 with edition_source "file_name".
TEST_F(FlashCli, EditionComesFromTheFileNameWhenTheHeaderHasNone) {
  const std::string package = (dir_ / "R8_FS_1.0.dat").string();
  const fs::path code = file("code.bin", "abc");
  ASSERT_EQ(flash({"pack", "--edition", "none", "-o", package, "R8 code=" + code.string()}).status, 0);
  const Outcome json = flash({"inspect", "--json", package});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_NE(
      json.out.find("\"edition\": {\"number\": 1, \"code\": \"FS\"},\n  \"edition_source\": \"file_name\""),
      std::string::npos)
      << json.out;
}

// The lines the update windows show before a package is written.
TEST_F(FlashCli, ShowPrintsWhatTheWindowsShowBeforeWriting) {
  // 300000 bytes make the thousands separators show in "300,000" and in the total "301,000".
  const fs::path code = file("code.bin", std::string(300000, 'c'));
  const fs::path sub = file("sub.bin", std::string(1000, 's'));
  // The name holds the single byte 0xE9, which on its own is no valid UTF-8; show prints it as the
  // four characters \xE9, so the expected path escapes the backslash.
  const std::string package = (dir_ / "caf\xE9.dat").string();
  ASSERT_EQ(flash({"pack", "--edition", "none", "-o", package, "R8 code=" + code.string() + ":2.1",
                   "gd32 code=" + sub.string()})
                .status,
            0);
  const Outcome shown = flash({"show", package});
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out, "Package: " + (dir_ / "caf\\xE9.dat").string() +
                           "\n"
                           "Edition: no edition: not checked\n"
                           "1/2 R8 code, version 2.1, 300,000 bytes, main board\n"
                           "2/2 gd32 code, version none, 1,000 bytes, sub-board controller (GD32): passed "
                           "over on an STM32 sub-board, which stops the update\n"
                           "In all: 301,000 bytes\n"
                           "This package names no edition; the unit cannot be checked.\n");
  // A file that is no package makes show exit 2 and prefix its error with the command's name.
  const Outcome refused = flash({"show", file("junk.dat", "junk").string()});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("corvantide-flash show: "), std::string::npos) << refused.err;
}

// A refused package makes inspect exit 2; with --json, standard output is one object holding the
// numeric result and message, and standard error begins with the message.
TEST_F(FlashCli, RejectedPackagesExitTwoWithResultAndMessage) {
  const std::string unknown =
      file("unknown.dat", EncodeHeader(kEditionFullsize) + EncodeRecordHead("R8 nothing", "1", 3) + "abc")
          .string();
  Outcome run = flash({"inspect", unknown, "--json"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "{\"result\": -1, \"message\": \"Specified target not found.\"}\n");
  // rfind from position 0 can only match at the start, so this checks that err begins with the
  // message.
  EXPECT_EQ(run.err.rfind("Specified target not found.\n", 0), 0u) << run.err;

  // "stm32 code" of 0x70001 bytes fits the full table but not the macOS one.
  const std::string big =
      file("big.dat", EncodeHeader(kEditionCompact) + EncodeRecordHead("stm32 code", "1", 0x70001) +
                          std::string(0x70001, 'x'))
          .string();
  // The same package passes without --mac-table, so the refusal below comes from the table choice
  // alone.
  EXPECT_EQ(flash({"inspect", big}).status, 0);
  run = flash({"inspect", big, "--mac-table"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("File size exceeds limit.\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("(result -2)"), std::string::npos) << run.err;

  // The record head claims 10 bytes but only 3 follow, which the reader refuses with result -22.
  const std::string truncated =
      file("cut.dat", EncodeHeader(kEditionFullsize) + EncodeRecordHead("R8 code", "1", 10) + "abc").string();
  run = flash({"inspect", truncated, "--json"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("\"result\": -22"), std::string::npos) << run.out;
}

// One command line and its expected exit status: 0 for help, 1 for usage errors, 2 for a package
// that cannot be read.
struct UsageCase {
  std::vector<std::string> args;
  int status;
};

// gtest calls this overload to print a parameter, so a failing case shows its arguments instead of
// raw bytes.
void PrintTo(const UsageCase& c, std::ostream* os) {
  for (const std::string& arg : c.args) *os << arg << " ";
  *os << "-> " << c.status;
}

class FlashCliUsage : public FlashCli, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(FlashCliUsage, ExitStatus) {
  const Outcome run = flash(GetParam().args);
  EXPECT_EQ(run.status, GetParam().status) << run.out << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, FlashCliUsage,
    ::testing::Values(UsageCase{{"--help"}, 0}, UsageCase{{"inspect", "--help"}, 0},
                      UsageCase{{"pack", "--help"}, 0}, UsageCase{{}, 1}, UsageCase{{"frobnicate"}, 1},
                      UsageCase{{"inspect"}, 1}, UsageCase{{"inspect", "a.dat", "--bogus"}, 1},
                      UsageCase{{"pack", "--edition", "XX", "-o", "x.dat"}, 1},
                      UsageCase{{"pack", "--edition", "FS"}, 1},
                      UsageCase{{"pack", "--edition", "FS", "-o", "x.dat", "R8 Code=/dev/null"}, 1},
                      UsageCase{{"pack", "--edition", "FS", "-o", "x.dat", "--ver", "65536"}, 1},
                      UsageCase{{"inspect", "/nonexistent/package.dat"}, 2}));

// Each component is one the reader would refuse: an empty file, 0xD801 bytes for the keyboard
// chip, and a 21-character version; pack must exit 1 and create no output.
TEST_F(FlashCli, PackRefusesWhatTheReaderWouldRefuse) {
  const fs::path empty = file("empty.bin", "");
  const fs::path big = file("big.bin", std::string(0xD801, 'x'));
  const std::string out = (dir_ / "out.dat").string();
  for (const std::string& component : {"R8 code=" + empty.string(), "stm32F030 code=" + big.string(),
                                       "R8 code=" + big.string() + ":" + std::string(21, 'v')}) {
    const Outcome run = flash({"pack", "--edition", "FS", "-o", out, component});
    EXPECT_EQ(run.status, 1) << component;
    EXPECT_FALSE(fs::exists(out)) << component;
  }
  // With no component arguments pack also exits 1 and writes nothing.
  const Outcome none = flash({"pack", "--edition", "FS", "-o", out});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("Package contains no components."), std::string::npos) << none.err;
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(FlashCli, PackReplacesOutOnlyWithAWholePackage) {
  // The expected file: header, one record head with an empty version, then the three bytes "abc".
  const std::string package = EncodeHeader(kEditionFullsize) + EncodeRecordHead("R8 code", "", 3) + "abc";

  // An input named as the output is read whole before it is replaced.
  const fs::path code = file("code.bin", "abc");
  // Input and output are the same file; getting the package built from "abc" shows the input was
  // read before it was overwritten.
  Outcome run = flash({"pack", "--edition", "FS", "-o", code.string(), "R8 code=" + code.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(slurp(code), package);

  // What is not a regular file is never removed or replaced; the message names it.
  const fs::path folder = dir_ / "folder.dat";
  fs::create_directory(folder);
  run = flash({"pack", "--edition", "FS", "-o", folder.string(), "R8 code=" + code.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_NE(run.err.find("cannot write " + folder.string() + ": not a regular file"), std::string::npos)
      << run.err;

  // A parent directory that does not exist makes pack exit 1 and name the path in its error.
  const fs::path nowhere = dir_ / "missing" / "out.dat";
  run = flash({"pack", "--edition", "FS", "-o", nowhere.string(), "R8 code=" + code.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(nowhere.string()), std::string::npos) << run.err;

#ifndef _WIN32  // links and permission bits are POSIX things
  // A link is written through, and the file keeps its permissions; no
  // temporary file is left beside it.
  const fs::path target = file("target.dat", "old");
  // Permissions other than the defaults let the test see that replacing the file kept them.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(target, dir_ / "link.dat");
  run = flash({"pack", "--edition", "FS", "-o", (dir_ / "link.dat").string(), "R8 code=" + code.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  // The link stays a link, and the package lands in its target, which starts with the "R8Pack"
  // signature.
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.dat"));
  EXPECT_EQ(slurp(target).substr(0, 6), "R8Pack");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Every name the test creates is visible, so any entry starting with '.' is a leftover temporary
  // file.
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();

  // A run ended by a signal while it writes (here the size limit's) leaves
  // OUT as it was and no temporary file; one that a kill left is removed by
  // the next run.
  const fs::path old = file("old.dat", "old");
  const fs::path big = file("big.bin", std::string(4096, 'x'));
  // A stale temporary under an improbable process id stands in for one left by a killed run; the
  // loop at the end expects it gone.
  file(".old.dat.tmp-999999999", "left by a run that was killed");
  // prlimit caps file size at 1000 bytes, so writing the package of a 4096-byte component raises
  // SIGXFSZ and ends the run mid-write.
  run = testkit::RunProgram("/usr/bin/prlimit", {"--fsize=1000", CORVANTIDE_FLASH_EXE, "pack", "--edition",
                                                 "FS", "-o", old.string(), "R8 code=" + big.string()});
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(slurp(old), "old");
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
#endif
}

// One --ver text and the 16-bit header word it should produce.
struct VerCase {
  const char* text;
  int word;  // -1: refused
};

void PrintTo(const VerCase& c, std::ostream* os) {
  *os << "--ver " << c.text;
}

class PackVersionWord : public FlashCli, public ::testing::WithParamInterface<VerCase> {};

// Decimal or 0x hex, as documented: a leading zero is no octal prefix.
TEST_P(PackVersionWord, IsDecimalOrHex) {
  const std::string out = (dir_ / "ver.dat").string();
  const fs::path code = file("code.bin", "abc");
  const Outcome run =
      flash({"pack", "--edition", "FS", "-o", out, "--ver", GetParam().text, "R8 code=" + code.string()});
  if (GetParam().word < 0) {
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(fs::exists(out));
    return;
  }
  ASSERT_EQ(run.status, 0) << run.err;
  // The whole file is compared, so the word must land in the header and nothing else may change.
  EXPECT_EQ(slurp(out), EncodeHeader(kEditionFullsize, static_cast<uint16_t>(GetParam().word)) +
                            EncodeRecordHead("R8 code", "", 3) + "abc");
}

INSTANTIATE_TEST_SUITE_P(Words, PackVersionWord,
                         ::testing::Values(VerCase{"0100", 100}, VerCase{"09", 9}, VerCase{"0x1F", 31},
                                           VerCase{"65535", 65535}, VerCase{"65536", -1}, VerCase{"-1", -1},
                                           VerCase{"0x", -1}, VerCase{"+5", -1}, VerCase{"1e3", -1}),
                         [](const auto& p) {
                           // Test names may hold only letters, digits and '_', so every other
                           // character becomes '_': "+5" is named "_5" and "0x1F" stays as it is.
                           std::string name;
                           for (const char c : std::string(p.param.text))
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

}  // namespace
}  // namespace corvantide

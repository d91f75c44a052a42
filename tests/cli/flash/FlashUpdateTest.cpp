// SPDX-License-Identifier: GPL-3.0-or-later
// corvantide-flash flash end to end: packages written into the simulated
// instrument through the whole update flow, with the dumped flash compared to
// the package after every run that reports success.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#endif
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "package/ComponentTable.h"
#include "package/PackageWriter.h"
#include "sim/update/UpdateModeUnit.h"
#include "tests/support/RunProgram.h"

namespace corvantide {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Reads the whole file as raw bytes; a missing or unreadable file yields an empty string rather
// than an error, so a comparison against it fails instead of throwing.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fills a component with bytes that depend on both position and seed, so the dump comparison
// catches misplaced, truncated or swapped components: with seed 1, byte 0 is 71 and byte 1 is 84,
// and because 71 is odd, two seeds that differ by less than 256 give different bytes at every
// position.
std::string Bytes(size_t size, int seed) {
  std::string data(size, '\0');
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 13 + i / 509 + seed * 71);
  return data;
}

// One component of a generated package; its bytes are always Bytes(size, seed), where the seed is
// its 1-based place in the list.
struct Component {
  std::string name;
  size_t size;
  bool written = true;  // false: passed over for the other controller variant
};

// One end-to-end run: the unit to simulate, the package to build from it, and what the run must
// print and return.
struct Case {
  std::string name;
  std::string unit;  // --simulate
  int edition;       // of the package
  std::vector<Component> components;
  // Exit status the run must return: these cases expect 0 on success, 2 for a refused package, 3
  // when the run exits at the edition or identity check, 4 after an update error and 5 after a
  // stop without an error message.
  int status;
  std::vector<std::string> lines;  // expected in the output, in any order
  // Adds --yes, which answers the continue question that these runs cannot ask, since standard
  // input is never a terminal.
  bool yes = false;
  bool mac = false;  // the macOS-style flow
};

// Gives each parameter its case name in test output instead of a byte dump of the struct.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// Keeps the two streams apart as well as joined, so a test can check where a message went, as the
// edition question test does.
struct Outcome {
  int status = -1;
  std::string out;  // standard output, then standard error
  std::string standardOutput;
  std::string standardError;
};

// Gives every test its own scratch folder, which holds the package, the log, the trace and the
// flash dump, and is removed after the test.
class FlashUpdate : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    // Parameterised test names contain '/', which would otherwise make a nested path; with it
    // replaced, each case gets a single folder.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    // The process id keeps test binaries run in parallel from sharing a folder.
    dir = fs::temp_directory_path() / ("flash_update_" + std::to_string(::getpid()) + "_" + name);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Builds a package with the given edition header and one record per component, each record at
  // version 1.0 with its Bytes payload, and writes it to update.dat in the scratch folder.
  std::string writePackage(int edition, const std::vector<Component>& components) {
    std::string bytes = EncodeHeader(edition);
    // Pre-incremented below, so the first component gets seed 1, just as expectDumpEqualsPackage
    // counts them.
    int seed = 0;
    for (const Component& c : components) {
      bytes += EncodeRecordHead(c.name, "1.0", static_cast<int32_t>(c.size)) + Bytes(c.size, ++seed);
    }
    const fs::path path = dir / "update.dat";
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  // Standard input is never a terminal here. A run that waits for ever is
  // ended after a while (status 124).
  Outcome run(const std::vector<std::string>& args) {
    // Standard error is captured apart from standard output; the last argument is the limit after
    // which a waiting run is ended.
    const testkit::ProgramRun run =
        testkit::RunProgram(CORVANTIDE_FLASH_EXE, args, testkit::Errors::Apart, 30000);
    Outcome outcome;
    outcome.status = run.status;
    outcome.standardOutput = run.out;
    outcome.standardError = run.err;
    // Standard output comes first in the joined text, so substring checks see both streams but say
    // nothing about their order across streams.
    outcome.out = outcome.standardOutput + outcome.standardError;
    return outcome;
  }

  // Every written component is in the dump under its chip and address, and nothing else is.
  void expectDumpEqualsPackage(const std::vector<Component>& components) {
    // Dump file names the written components must produce; any other file in the dump folder makes
    // the set comparison below fail.
    std::set<std::string> expected;
    int seed = 0;
    for (const Component& c : components) {
      // Counted before the skip, so a passed-over component still uses up its seed and later
      // components keep the seed writePackage gave them.
      ++seed;
      if (!c.written) continue;
      // The dump is named by the chip and flash address that the component name resolves to; for
      // example, the R8 code component of the FS unit lands in main-40020000.bin, as the dump
      // folder test expects.
      const ResolvedTarget target = ResolveTarget(c.name);
      char file[64];
      std::snprintf(file, sizeof file, "%s-%08X.bin",
                    sim::FlashChipName(sim::FlashChipForTarget(target.targetId)), target.flashAddress);
      expected.insert(file);
      // Byte-for-byte equality, so a short, long or shifted write fails here, with the component
      // named in the message.
      EXPECT_EQ(Slurp(dir / "flash" / file), Bytes(c.size, seed)) << c.name;
    }
    // Lists what the run actually dumped, including any stray file a passed-over component might
    // have left.
    std::set<std::string> dumped;
    for (const auto& entry : fs::directory_iterator(dir / "flash"))
      dumped.insert(entry.path().filename().string());
    EXPECT_EQ(dumped, expected);
  }

  // Scratch folder of the current test, set in SetUp and removed in TearDown.
  fs::path dir;
};

// Each case is checked on status, expected lines and success text; a successful run must also
// leave the package in the dumped flash.
TEST_P(FlashUpdate, RunsToItsOutcomeAndSuccessMeansTheFlashHoldsThePackage) {
  const Case& c = GetParam();
  const std::string package = writePackage(c.edition, c.components);
  // Every case simulates a unit and dumps its flash into the scratch folder; only the flow options
  // differ between cases.
  std::vector<std::string> args = {"flash", package,        "--simulate",
                                   c.unit,  "--dump-flash", (dir / "flash").string()};
  // The macOS-style flow keeps no log.
  for (const std::string& extra :
       c.mac ? std::vector<std::string>{"--mac"} : std::vector<std::string>{"--log", (dir / "log").string()})
    args.push_back(extra);
  if (c.yes) args.push_back("--yes");
  const Outcome outcome = run(args);
  EXPECT_EQ(outcome.status, c.status) << outcome.out;
  // A trailing newline is required, so each expected text must end a line and cannot be only the
  // start of a longer one.
  for (const std::string& line : c.lines) EXPECT_THAT(outcome.out, HasSubstr(line + "\n"));
  if (outcome.status == 0) {
    // The two flows print the success line differently: the macOS-style one has no space after
    // "finished.".
    EXPECT_THAT(outcome.out, HasSubstr(c.mac ? "Update finished.Please reboot the Corvantide.\n"
                                             : "Update finished. Please reboot the Corvantide.\n"));
    expectDumpEqualsPackage(c.components);
  } else {
    // A failed run must not print any success text, whichever flow ran.
    EXPECT_THAT(outcome.out, Not(HasSubstr("Update finished.")));
  }
  // The log holds the engine's stamped texts (a refused package writes none,
  // nor does Exit at the warning about a package without an edition).
  const bool exitedUnchecked = c.edition == 0 && c.status == 3;
  // Empty packages are refused before any log entry, and macOS-style runs keep no log, so only the
  // remaining runs are checked for the USB open entry.
  if (!c.mac && !c.components.empty() && !exitedUnchecked) {
    EXPECT_THAT(Slurp(dir / "log"), HasSubstr(" Open USB success."));
  }
}

// Three components of very different sizes, down to a single byte, shared by many cases below.
const std::vector<Component> kMain = {{"R8 code", 200000}, {"R8 patch", 5000}, {"R8 system", 1}};
const char* const kFinishedLine = "Update finished. Please reboot the Corvantide.";

// One successful update per edition, from 1 to 4, plus the Grande unit speaking protocol version
// 1; progress lines are checked where the component count is worth seeing.
INSTANTIATE_TEST_SUITE_P(
    Editions, FlashUpdate,
    ::testing::Values(
        Case{"Fullsize", "FS", 1, kMain, 0, {"[1/3] 100%", "[2/3] 100%", "[3/3] 100%"}},
        Case{"Compact", "CP", 2, kMain, 0, {}},
        Case{"Wanderer", "WD", 3, {{"R8 code", 3000}, {"R8_wd patch", 70000}, {"R8_wd system", 900}}, 0, {}},
        Case{"GrandeWithSecondBoard",
             "GR",
             4,
             {{"R8 code", 9000},
              {"R8_gr multi patch", 700},
              {"R8_s code", 40000},
              {"R8_s voice", 5000},
              {"Z-R8_s bootloader", 1000}},
             0,
             {"[5/5] 100%"}},
        Case{"ProtocolVersionOne", "GR:proto=1", 4, kMain, 0, {}}),
    [](const auto& p) { return p.param.name; });

// Units whose sub board or keyboard uses one of two controller chips: the package carries code for
// both, and only the matching component may appear in the dump.
INSTANTIATE_TEST_SUITE_P(
    ControllerVariants, FlashUpdate,
    ::testing::Values(
        Case{"Stm32SubBoard",
             "FS:sub=stm32",
             1,
             {{"stm32 code", 3000}, {"gd32 code", 2000, false}, {"R8 code", 1000}},
             0,
             {}},
        Case{"Gd32SubBoard",
             "FS:sub=gd32",
             1,
             {{"stm32 code", 3000, false}, {"gd32 code", 2000}, {"R8 code", 1000}},
             0,
             {}},
        Case{"Gd32Keyboard",
             "GR:kbd=gd32",
             4,
             {{"stm32F030 code", 1500, false}, {"gd32F330 code", 1700}},
             0,
             {}},
        Case{"Stm32KeyboardOnly", "CP:kbd=stm32", 2, {{"stm32F030 code", 81}}, 0, {}},
        Case{"VariantMissing",
             "FS:sub=gd32",
             1,
             {{"stm32 code", 3000, false}, {"R8 code", 100}},
             5,
             {"Note: Sub board matched failed, pass.",
              "Update stopped without an error message at component 1/2 (stm32 code). Sub board "
              "passed over: the package holds no code for its chip variant. Last log entry: Match "
              "error, pass."}},
        Case{"KeyboardVariantMissing",
             "GR:kbd=gd32",
             4,
             {{"R8 code", 100}, {"stm32F030 code", 1500, false}},
             5,
             {"Note: Keyboard matched failed, pass.",
              "Update stopped without an error message at component 2/2 (stm32F030 code). "
              "Keyboard passed over: the package holds no code for its chip variant. Last log entry: "
              "Match error, pass."}},
        // The checksum error was cured; what ended the run was the silent stop.
        Case{"CuredChecksumErrorThenVariantMissing",
             "FS:sub=gd32,checksum-errors=1",
             1,
             {{"R8 code", 1000}, {"stm32 code", 3000, false}},
             5,
             {"Update error. Checksum error.",
              "Update stopped without an error message at component 2/2 (stm32 code). Sub board "
              "passed over: the package holds no code for its chip variant. Last log entry: Match "
              "error, pass."}}),
    [](const auto& p) { return p.param.name; });

// Simulated link and flash faults: the first four cases must still succeed, and the others must
// end with the stated error or stop.
INSTANTIATE_TEST_SUITE_P(
    FaultKnobs, FlashUpdate,
    ::testing::Values(
        // The check's first probe reply is lost; its second attempt succeeds.
        Case{"DroppedReply", "FS:drop=1", 1, kMain, 0, {}},
        Case{"CorruptedReplies", "FS:corrupt=2", 1, kMain, 0, {}},
        Case{"CuredChecksumErrors",
             "FS:checksum-errors=2",
             1,
             kMain,
             0,
             {"Update error. Checksum error.", kFinishedLine}},
        Case{"ChecksumErrorsBeyondTheBudget",
             "FS:checksum-errors=6",
             1,
             kMain,
             4,
             {"Update error. Checksum error."}},
        Case{
            "FlashWriteFails", "FS:flash-fail=100000", 1, kMain, 4, {"Update error. Failed to write flash."}},
        Case{"WrongStartEcho",
             "FS:wrong-start",
             1,
             kMain,
             5,
             {"Update stopped without an error message at component 1/3 (R8 code). Last log entry: Handshake "
              "success. product is 1"}},
        // The check's handshake fails on all three attempts: said, not only logged.
        Case{"HandshakeFailsInTheCheck",
             "FS:drop=12",
             1,
             kMain,
             5,
             {"Update stopped without an error message while checking the unit. Last log entry: Handshake "
              "fail."}},
        Case{"NoComponents", "FS", 1, {}, 2, {"Package contains no components.", "Invalid file!"}},
        Case{"TotalMismatch", "FS:wrong-total", 1, kMain, 4, {"Update error. Total checksum error."}},
        Case{"Unplugged", "FS:unplug-after=20", 1, kMain, 4, {"Update error. No reply from the unit."}}),
    [](const auto& p) { return p.param.name; });

// The edition and identity checks: a unit that reports no identity, a package for another edition,
// and a package with edition 0; without --yes these runs exit with status 3.
INSTANTIATE_TEST_SUITE_P(
    Identity, FlashUpdate,
    ::testing::Values(
        Case{"NoIdentityContinueWithYes",
             "none",
             2,
             kMain,
             0,
             {"Please make sure the connected unit is Corvantide Compact. [Continue: --yes]"},
             true},
        Case{"NoIdentityExitWithoutTerminal",
             "none",
             3,
             kMain,
             3,
             {"Please make sure the connected unit is Corvantide Wanderer. [Exit: no terminal "
              "to ask; --yes continues]"}},
        Case{"Incompatible", "CP", 1, kMain, 3, {"Incompatible file! "}},
        // A package without an edition: the unit cannot be checked, so both
        // flows warn first, with Exit as the default.
        Case{"NoPackageEditionContinueWithYes",
             "FS",
             0,
             kMain,
             0,
             {"This package names no edition; the unit cannot be checked. [Continue: --yes]"},
             true},
        Case{"NoPackageEditionExitWithoutTerminal",
             "FS",
             0,
             kMain,
             3,
             {"This package names no edition; the unit cannot be checked. [Exit: no terminal "
              "to ask; --yes continues]"}},
        Case{"MacNoPackageEditionExitWithoutTerminal", "FS", 0, {{"R8 code", 2000}}, 3, {}, false, true}),
    [](const auto& p) { return p.param.name; });

// Ends with a component the macOS-style table accepts, unlike kMain, whose R8 system has no entry
// there.
const std::vector<Component> kMacMain = {{"R8 code", 200000}, {"R8 patch", 5000}, {"R8_s voice", 700}};
// Every component a Grande with gd32 sub board and gd32 keyboard needs; the stm32 sub board code
// is passed over, so eight components are counted but only seven are dumped.
const std::vector<Component> kGrande = {{"R8 code", 9000},           {"R8_gr multi patch", 700},
                                        {"R8_s code", 40000},        {"R8_s voice", 5000},
                                        {"Z-R8_s bootloader", 1000}, {"gd32 code", 3000},
                                        {"stm32 code", 2000, false}, {"gd32F330 code", 1700}};

// The macOS-style flow against the same situations as the other flow, without a log.
INSTANTIATE_TEST_SUITE_P(
    MacFlow, FlashUpdate,
    ::testing::Values(
        Case{"Grande",
             "GR:sub=gd32,kbd=gd32",
             4,
             kGrande,
             0,
             {"Ready,Please Push Start button", "[8/8] 100%"},
             false,
             true},
        Case{"CuredChecksumError",
             "FS:checksum-errors=1",
             1,
             kMacMain,
             0,
             {"Update error. Checksum error."},
             false,
             true},
        Case{"NoComponents", "FS", 1, {}, 2, {"Package contains no components."}, false, true},
        Case{"Incompatible", "CP", 1, kMacMain, 3, {"Incompatible file! "}, false, true},
        Case{"NoIdentityContinueWithYes",
             "none",
             2,
             kMacMain,
             0,
             {"Please make sure the connected unit is Corvantide Compact. [Continue: --yes]"},
             true,
             true},
        Case{"NoIdentityExitWithoutTerminal",
             "none",
             4,
             kMacMain,
             3,
             {"Please make sure the connected unit is Corvantide Grande. [Exit: no terminal to ask; --yes "
              "continues]"},
             false,
             true},
        Case{"FlashWriteFails",
             "FS:flash-fail=100000",
             1,
             kMacMain,
             4,
             {"Update error. Failed to write flash."},
             false,
             true},
        Case{"WrongStartEcho",
             "FS:wrong-start",
             1,
             kMacMain,
             5,
             {"Update stopped without an error message at component 1/3 (R8 code). Last log entry: Handshake "
              "success. product is 1"},
             false,
             true},
        Case{"CuredChecksumErrorThenVariantMissing",
             "FS:sub=gd32,checksum-errors=1",
             1,
             {{"R8 code", 1000}, {"stm32 code", 3000, false}},
             5,
             {"Update error. Checksum error.",
              "Update stopped without an error message at component 2/2 (stm32 code). Sub board passed over: "
              "the package holds no code for its chip variant. Last log entry: Match error, pass."},
             false,
             true},
        // The macOS-style table has no "R8 system".
        Case{"ComponentNotInItsTable", "FS", 1, kMain, 2, {"Specified target not found."}, false, true}),
    [](const auto& p) { return p.param.name; });

// Tests that are not parameterised but reuse the scratch folder and the run helper.
class FlashCommand : public FlashUpdate {};

TEST_F(FlashCommand, InvalidPackageAndUsageErrors) {
  std::ofstream(dir / "junk.dat") << "junk";
  // Junk bytes are not a package: status 2 and "Invalid file!".
  Outcome outcome = run({"flash", (dir / "junk.dat").string(), "--simulate", "FS"});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_THAT(outcome.out, HasSubstr("Invalid file!\n"));
  // --dump-flash without --simulate, an unknown unit name, and a bare flash command are usage
  // errors, with status 1.
  EXPECT_EQ(run({"flash", (dir / "junk.dat").string(), "--dump-flash", (dir / "f").string()}).status, 1);
  EXPECT_EQ(run({"flash", (dir / "junk.dat").string(), "--simulate", "XY"}).status, 1);
  EXPECT_EQ(run({"flash"}).status, 1);
}

TEST_F(FlashCommand, WithoutLogOptionTheLogLiesBesideTheProgram) {
  // A copy of the program in a folder of its own (a statically linked .exe
  // on Windows), so its log is this test's.
  const fs::path program = dir / "bin" / fs::path(CORVANTIDE_FLASH_EXE).filename();
  // The program is copied into its own folder so the PC_R8.log it writes beside itself belongs to
  // this test alone.
  fs::create_directories(program.parent_path());
  fs::copy_file(CORVANTIDE_FLASH_EXE, program);
  const std::string package = writePackage(1, {{"R8 code", 10}});
  // Standard error goes into the output here, so any message shows in the failure text.
  const testkit::ProgramRun run = testkit::RunProgram(
      program.string(), {"flash", package, "--simulate", "FS"}, testkit::Errors::IntoOutput);
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_THAT(Slurp(program.parent_path() / "PC_R8.log"), HasSubstr(" Open USB success."));
}

// Without --simulate no unit is present, so every attempt of the unit check fails to open the
// device.
TEST_F(FlashCommand, WithoutAUnitEveryCheckAttemptReportsAnError) {
  const std::string package = writePackage(1, {{"R8 code", 10}});
  const Outcome outcome = run({"flash", package, "--log", (dir / "log").string()});
  EXPECT_EQ(outcome.status, 4) << outcome.out;
  size_t boxes = 0;
  // Counts occurrences by searching again from one past each hit; three means one error per check
  // attempt.
  for (size_t at = outcome.out.find("Update error. Failed to open USB device.\n"); at != std::string::npos;
       at = outcome.out.find("Update error. Failed to open USB device.\n", at + 1))
    ++boxes;
  EXPECT_EQ(boxes, 3u) << outcome.out;
}

TEST_F(FlashCommand, MacFlowWithoutAUnitShowsOneOpenErrorAndKeepsNoLog) {
  const std::string package = writePackage(1, {{"R8 code", 10}});
  const Outcome outcome = run({"flash", package, "--mac"});
  EXPECT_EQ(outcome.status, 4) << outcome.out;
  const std::string error = "Update error. Failed to open USB device.\n";
  EXPECT_THAT(outcome.out, HasSubstr(error));
  // The first and last occurrences coincide only when the error appears exactly once.
  EXPECT_EQ(outcome.out.find(error), outcome.out.rfind(error)) << outcome.out;
  // --log together with --mac is refused as a usage error.
  EXPECT_EQ(run({"flash", package, "--mac", "--log", (dir / "log").string()}).status, 1);
}

// One parsed line of the JSON-lines trace: either an open or close event, or a transfer.
struct TraceLine {
  std::string event;  // "open", "close", or empty for a transfer
  std::string dir;    // "out" or "in"
  std::string data;   // lower-case hex
};

// Each line must match one of the two shapes below; any other line fails the test and is skipped,
// so it cannot disturb the session split.
std::vector<TraceLine> ReadTrace(const fs::path& path) {
  // Built once per process; only events of the simulated USB link that succeeded are accepted.
  static const std::regex event(
      R"re(^\{"t_ms":[0-9.]+,"link":"usb","event":"(open|close)","kind":"sim","ok":true\}$)re");
  // Transfers are accepted only with result 3, and their data as lower-case hex of any length.
  static const std::regex transfer(
      R"re(^\{"t_ms":[0-9.]+,"link":"usb","dir":"(out|in)","data":"([0-9a-f]*)","result":3\}$)re");
  std::vector<TraceLine> lines;
  std::ifstream in(path);
  for (std::string text; std::getline(in, text);) {
    std::smatch m;
    if (std::regex_match(text, m, event)) {
      lines.push_back({m[1], "", ""});
    } else if (std::regex_match(text, m, transfer)) {
      lines.push_back({"", m[1], m[2]});
    } else {
      ADD_FAILURE() << "unexpected trace line " << text;
    }
  }
  return lines;
}

// The payloads of the data packets a session sent, joined.
std::string DataPayloads(const std::vector<TraceLine>& session) {
  // A transfer counts as a data packet when it goes out, is longer than ten bytes, and its second
  // byte has 1 in its low five bits; its payload is every byte from the eleventh on.
  std::string joined;
  for (const TraceLine& line : session) {
    if (line.dir != "out" || line.data.size() <= 20 ||
        (std::stoi(line.data.substr(2, 2), nullptr, 16) & 0x1F) != 1)
      continue;
    // Decodes two hex digits at a time; the bound stops before a lone trailing digit.
    for (size_t i = 20; i + 1 < line.data.size(); i += 2)
      joined += static_cast<char>(std::stoi(line.data.substr(i, 2), nullptr, 16));
  }
  return joined;
}

// Both flows run with the same two-component package and must produce the same session layout in
// the trace.
TEST_F(FlashCommand, TraceHoldsEverySessionBetweenItsOpenAndClose) {
  const std::vector<Component> components = {{"R8 code", 1200}, {"R8 patch", 600}};
  const std::string package = writePackage(1, components);
  // The trace path is reused for both runs, so the session count holds only if each run starts a
  // new trace rather than appending to the last one.
  for (const bool mac : {false, true}) {
    SCOPED_TRACE(mac ? "macOS-style flow" : "Windows-style flow");
    const fs::path trace = dir / "trace.jsonl";
    std::vector<std::string> args = {"flash", package, "--simulate", "FS", "--trace", trace.string()};
    // The Windows-style run gets --yes so that no question can stop it, since standard input is
    // never a terminal.
    args.push_back(mac ? "--mac" : "--yes");
    const Outcome outcome = run(args);
    ASSERT_EQ(outcome.status, 0) << outcome.out;

    // The check's session, then one per component.
    std::vector<std::vector<TraceLine>> sessions;
    // Set between an open and its close; a second open, a stray close or a transfer outside a
    // session fails the test.
    bool open = false;
    for (const TraceLine& line : ReadTrace(trace)) {
      if (line.event == "open") {
        EXPECT_FALSE(open);
        open = true;
        sessions.emplace_back();
      } else if (line.event == "close") {
        EXPECT_TRUE(open);
        open = false;
      } else {
        ASSERT_TRUE(open) << "a transfer outside a session";
        sessions.back().push_back(line);
      }
    }
    EXPECT_FALSE(open);
    // One session for the unit check plus one per component: three here.
    ASSERT_EQ(sessions.size(), 1 + components.size());
    for (const auto& session : sessions) {
      ASSERT_GE(session.size(), 4u);
      // The probe goes first; every reply follows a request; the farewell's reply ends it.
      EXPECT_EQ(session.front().dir, "out");
      // Every session starts with the same fixed probe bytes.
      EXPECT_EQ(session.front().data, "01030300000000008638627965");
      for (size_t i = 1; i < session.size(); ++i) {
        if (session[i].dir == "in") {
          EXPECT_EQ(session[i - 1].dir, "out") << i;
        }
      }
      EXPECT_EQ(session.back().dir, "in");
      // The last transfer is a reply whose second byte is 03.
      EXPECT_EQ(session.back().data.substr(2, 2), "03");
    }
    // The check session sends no data packets; each component session carries exactly its
    // component's bytes, with seeds 1 and 2.
    EXPECT_EQ(DataPayloads(sessions[0]), "");
    EXPECT_EQ(DataPayloads(sessions[1]), Bytes(1200, 1));
    EXPECT_EQ(DataPayloads(sessions[2]), Bytes(600, 2));
  }

  // A trace path whose folder does not exist is refused with status 1.
  const Outcome refused = run({"flash", package, "--simulate", "FS", "--trace", (dir / "no" / "t").string()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_THAT(refused.out, HasSubstr("cannot write the trace file"));
}

#ifndef _WIN32  // Windows has no FIFOs
// A FIFO as the package would wait for a writer for ever.
TEST_F(FlashCommand, OnlyARegularFileIsReadAsAPackage) {
  const fs::path fifo = dir / "fifo.dat";
  // Mode 0600 is enough for the test itself to open the FIFO.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The package is opened by both flash flows and by inspect; each must refuse the FIFO instead of
  // blocking on it.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"flash", fifo.string(), "--simulate", "FS"},
        std::vector<std::string>{"flash", fifo.string(), "--simulate", "FS", "--mac"},
        std::vector<std::string>{"inspect", fifo.string()}}) {
    SCOPED_TRACE(args.back());
    const Outcome outcome = run(args);
    // Status 2, the same status as any other unusable package.
    EXPECT_EQ(outcome.status, 2) << outcome.out;
    EXPECT_THAT(outcome.standardError, HasSubstr("not a regular file")) << outcome.out;
  }
}
#endif

// The trace and the log are created when the run starts, never replace a
// package or a bank, and a file the user names is deleted by the 1 MiB rule
// only when it is a log of ours.
TEST_F(FlashCommand, TraceAndLogFilesAreNoDangerToOtherFiles) {
  // Its bytes are kept so the test can prove below that neither --trace nor --log overwrote it.
  const std::string package = writePackage(1, {{"R8 code", 100}});
  const std::string packageBytes = Slurp(package);
  std::ofstream(dir / "junk.dat") << "junk";
  std::ofstream(dir / "kept.jsonl") << "kept";
  Outcome outcome = run({"flash", (dir / "junk.dat").string(), "--simulate", "FS", "--trace",
                         (dir / "kept.jsonl").string(), "--log", (dir / "new.log").string()});
  // The package is refused, so the existing trace file keeps its bytes and no log file is created.
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(Slurp(dir / "kept.jsonl"), "kept");
  EXPECT_FALSE(fs::exists(dir / "new.log"));

  // Stands in for a bank file by its first bytes.
  const std::string bank = std::string("PK\3\4", 4) + "a bank";
  std::ofstream(dir / "bank.corva", std::ios::binary) << bank;
  // Each pairing points an output at a file the program must recognise and refuse, with status 1
  // and a message naming the file.
  for (const auto& [option, file] : {std::pair<std::string, std::string>{"--trace", package},
                                     {"--log", package},
                                     {"--log", (dir / "bank.corva").string()}}) {
    SCOPED_TRACE(option + " " + file);
    outcome = run({"flash", package, "--simulate", "FS", option, file});
    EXPECT_EQ(outcome.status, 1) << outcome.out;
    EXPECT_THAT(outcome.standardError, HasSubstr(file + " is a "));
  }
  EXPECT_EQ(Slurp(package), packageBytes);
  EXPECT_EQ(Slurp(dir / "bank.corva"), bank);

  // One byte over the 1 MiB limit, but with text that is not a log of this program.
  const std::string notes = "my notes\n" + std::string(1048577, 'x');
  std::ofstream(dir / "notes.txt", std::ios::binary) << notes;
  outcome = run({"flash", package, "--simulate", "FS", "--log", (dir / "notes.txt").string()});
  EXPECT_EQ(outcome.status, 0) << outcome.out;
  const std::string appended = Slurp(dir / "notes.txt");
  EXPECT_EQ(appended.substr(0, notes.size()), notes);
  // The notes stay whole and the new log entries follow them, so the oversized file was appended
  // to, not deleted.
  EXPECT_THAT(appended.substr(notes.size()), HasSubstr(" Open USB success."));
}

// The dump folder is checked before the update, and the dump files of an
// earlier run are cleared so that the dump shows this run only.
TEST_F(FlashCommand, DumpFolderIsReadiedBeforeTheUpdate) {
  const std::string package = writePackage(1, {{"R8 code", 100}});
  std::ofstream(dir / "file") << "not a folder";
  // A dump path that names a regular file fails with status 1 before the update begins, so no
  // progress is printed.
  Outcome outcome = run({"flash", package, "--simulate", "FS", "--dump-flash", (dir / "file").string()});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.out, Not(HasSubstr("Update finished.")));
  EXPECT_THAT(outcome.out, Not(HasSubstr("100%")));

  fs::create_directories(dir / "flash");
  // A dump file left from an earlier run and a user file that is not a dump file.
  std::ofstream(dir / "flash" / "main-47F00000.bin") << "from an earlier run";
  std::ofstream(dir / "flash" / "notes.txt") << "mine";
  outcome = run({"flash", package, "--simulate", "FS", "--dump-flash", (dir / "flash").string()});
  ASSERT_EQ(outcome.status, 0) << outcome.out;
  // The stale dump file is gone, the new dump holds this run's component, and the user file is
  // left untouched.
  EXPECT_FALSE(fs::exists(dir / "flash" / "main-47F00000.bin"));
  EXPECT_EQ(Slurp(dir / "flash" / "main-40020000.bin"), Bytes(100, 1));
  EXPECT_EQ(Slurp(dir / "flash" / "notes.txt"), "mine");
}

TEST_F(FlashCommand, TheEditionQuestionGoesToStandardError) {
  const std::string package = writePackage(2, {{"R8 code", 100}});
  // A unit without identity and no terminal: the question is printed, then the run exits with
  // status 3.
  const Outcome outcome = run({"flash", package, "--simulate", "none"});
  EXPECT_EQ(outcome.status, 3);
  EXPECT_THAT(outcome.standardError, HasSubstr("Please make sure the connected unit is Corvantide Compact."));
  EXPECT_THAT(outcome.standardOutput, Not(HasSubstr("Please make sure")));
}

#ifndef _WIN32  // no SIGPIPE or fork on Windows
// flash ... | head -3: the reader goes away, the update goes on to its end.
TEST_F(FlashCommand, AClosedOutputDoesNotStopTheUpdate) {
  // Large enough that the update prints well past the point where the first write breaks the pipe.
  const std::vector<Component> components = {{"R8 code", 20000}, {"R8 patch", 5000}};
  const std::string package = writePackage(1, components);
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  ::close(pipeEnds[0]);  // nobody reads: every write to standard output breaks the pipe
  const std::string flash = (dir / "flash").string();
  const std::string log = (dir / "log").string();
  // The child runs the program directly so that its standard output can be the write end of the
  // broken pipe.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // In the child: restores the default SIGPIPE action and makes the pipe standard output before
  // exec; status 127 reports a failed exec.
  if (child == 0) {
    ::signal(SIGPIPE, SIG_DFL);  // as a shell starts a pipeline
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    ::execl(CORVANTIDE_FLASH_EXE, CORVANTIDE_FLASH_EXE, "flash", package.c_str(), "--simulate", "FS", "--log",
            log.c_str(), "--dump-flash", flash.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  int raw = 0;
  // The parent closes its write end above, so the pipe has only the child's end, then waits for
  // the child.
  ASSERT_EQ(::waitpid(child, &raw, 0), child);
  // A death by SIGPIPE would show up here as a signal instead of an exit.
  ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  // The update must have run to completion, even though none of its output could be written.
  expectDumpEqualsPackage(components);
}
#endif

// The list command reports both device paths, as text and as JSON, with no units found on the
// driver interface.
TEST_F(FlashCommand, ListShowsBothPaths) {
  const Outcome text = run({"list"});
  EXPECT_EQ(text.status, 0);
  EXPECT_THAT(text.out, HasSubstr("libusb (vendor 0x0A67, product 0x8E30):"));
  EXPECT_THAT(text.out, HasSubstr("driver interface: no units\n"));
  const Outcome json = run({"list", "--json"});
  EXPECT_EQ(json.status, 0);
  EXPECT_THAT(json.out, HasSubstr("\"driver\": {\"units\": []}}\n"));
}

}  // namespace
}  // namespace corvantide

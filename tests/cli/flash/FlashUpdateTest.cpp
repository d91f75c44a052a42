// corvantide-flash flash end to end: packages written into the simulated
// instrument through the whole update flow, with the dumped flash compared to
// the package after every run that reports success.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "package/ComponentTable.h"
#include "package/PackageWriter.h"
#include "sim/update/UpdateModeUnit.h"

namespace corvantide {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Bytes(size_t size, int seed) {
  std::string data(size, '\0');
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 13 + i / 509 + seed * 71);
  return data;
}

struct Component {
  std::string name;
  size_t size;
  bool written = true;  // false: passed over for the other controller variant
};

struct Case {
  std::string name;
  std::string unit;  // --simulate
  int edition;       // of the package
  std::vector<Component> components;
  int status;
  std::vector<std::string> lines;  // expected in the output, in any order
  bool yes = false;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

struct Outcome {
  int status = -1;
  std::string out;
};

class FlashUpdate : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    dir = fs::temp_directory_path() / ("flash_update_" + std::to_string(::getpid()) + "_" + name);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string writePackage(int edition, const std::vector<Component>& components) {
    std::string bytes = EncodeHeader(edition);
    int seed = 0;
    for (const Component& c : components) {
      bytes += EncodeRecordHead(c.name, "1.0", static_cast<int32_t>(c.size)) + Bytes(c.size, ++seed);
    }
    const fs::path path = dir / "update.dat";
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  // Standard input is never a terminal here; output and errors go to one file.
  Outcome run(const std::vector<std::string>& args) {
    std::string command = "'" CORVANTIDE_FLASH_EXE "'";
    for (const std::string& arg : args) command += " '" + arg + "'";
    command += " </dev/null >'" + (dir / "out").string() + "' 2>&1";
    Outcome outcome;
    const int raw = std::system(command.c_str());
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.out = Slurp(dir / "out");
    return outcome;
  }

  // Every written component is in the dump under its chip and address, and nothing else is.
  void expectDumpEqualsPackage(const std::vector<Component>& components) {
    std::set<std::string> expected;
    int seed = 0;
    for (const Component& c : components) {
      ++seed;
      if (!c.written) continue;
      const ResolvedTarget target = ResolveTarget(c.name);
      char file[64];
      std::snprintf(file, sizeof file, "%s-%08X.bin",
                    sim::FlashChipName(sim::FlashChipForTarget(target.targetId)), target.flashAddress);
      expected.insert(file);
      EXPECT_EQ(Slurp(dir / "flash" / file), Bytes(c.size, seed)) << c.name;
    }
    std::set<std::string> dumped;
    for (const auto& entry : fs::directory_iterator(dir / "flash")) dumped.insert(entry.path().filename());
    EXPECT_EQ(dumped, expected);
  }

  fs::path dir;
};

TEST_P(FlashUpdate, RunsToItsOutcomeAndSuccessMeansTheFlashHoldsThePackage) {
  const Case& c = GetParam();
  const std::string package = writePackage(c.edition, c.components);
  std::vector<std::string> args = {"flash",        package,
                                   "--simulate",   c.unit,
                                   "--dump-flash", (dir / "flash").string(),
                                   "--log",        (dir / "log").string()};
  if (c.yes) args.push_back("--yes");
  const Outcome outcome = run(args);
  EXPECT_EQ(outcome.status, c.status) << outcome.out;
  for (const std::string& line : c.lines) EXPECT_THAT(outcome.out, HasSubstr(line + "\n"));
  if (outcome.status == 0) {
    EXPECT_THAT(outcome.out, HasSubstr("Update finished. Please reboot the Corvantide.\n"));
    expectDumpEqualsPackage(c.components);
  } else {
    EXPECT_THAT(outcome.out, Not(HasSubstr("Update finished.")));
  }
  // The log holds the engine's stamped texts.
  EXPECT_THAT(Slurp(dir / "log"), HasSubstr(" Open USB success."));
}

const std::vector<Component> kMain = {{"R8 code", 200000}, {"R8 patch", 5000}, {"R8 system", 1}};
const char* const kFinishedLine = "Update finished. Please reboot the Corvantide.";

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

INSTANTIATE_TEST_SUITE_P(
    ControllerVariants, FlashUpdate,
    ::testing::Values(Case{"Stm32SubBoard",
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
                           {"Note: Sub board matched failed, pass."}}),
    [](const auto& p) { return p.param.name; });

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
        Case{"WrongStartEcho", "FS:wrong-start", 1, kMain, 5, {}},
        Case{"TotalMismatch", "FS:wrong-total", 1, kMain, 4, {"Update error. Total checksum error."}},
        Case{"Unplugged", "FS:unplug-after=20", 1, kMain, 4, {"Update error. No reply from the unit."}}),
    [](const auto& p) { return p.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Identity, FlashUpdate,
    ::testing::Values(Case{"NoIdentityContinueWithYes",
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
                      Case{"Incompatible", "CP", 1, kMain, 3, {"Incompatible file! "}}),
    [](const auto& p) { return p.param.name; });

class FlashCommand : public FlashUpdate {};

TEST_F(FlashCommand, InvalidPackageAndUsageErrors) {
  std::ofstream(dir / "junk.dat") << "junk";
  Outcome outcome = run({"flash", (dir / "junk.dat").string(), "--simulate", "FS"});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_THAT(outcome.out, HasSubstr("Invalid file!\n"));
  EXPECT_EQ(run({"flash", (dir / "junk.dat").string(), "--dump-flash", (dir / "f").string()}).status, 1);
  EXPECT_EQ(run({"flash", (dir / "junk.dat").string(), "--simulate", "XY"}).status, 1);
  EXPECT_EQ(run({"flash"}).status, 1);
}

TEST_F(FlashCommand, WithoutAUnitEveryCheckAttemptReportsAnError) {
  const std::string package = writePackage(1, {{"R8 code", 10}});
  const Outcome outcome = run({"flash", package, "--log", (dir / "log").string()});
  EXPECT_EQ(outcome.status, 4) << outcome.out;
  size_t boxes = 0;
  for (size_t at = outcome.out.find("Update error. Failed to open USB device.\n"); at != std::string::npos;
       at = outcome.out.find("Update error. Failed to open USB device.\n", at + 1))
    ++boxes;
  EXPECT_EQ(boxes, 3u) << outcome.out;
}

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

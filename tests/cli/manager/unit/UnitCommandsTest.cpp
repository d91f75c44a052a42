// SPDX-License-Identifier: GPL-3.0-or-later
// The unit commands of corvantide-manager-cli, run in-process against the
// simulated instrument; its state folder shows what the unit holds after.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "base/LittleEndian.h"
#include "cli/manager/JsonText.h"
#include "manager/data/BankDatManager.h"
#include "manager/data/EditMessages.h"
#include "manager/data/MultiCorvaDat.h"
#include "manager/wire/CommandCodes.h"
#include "sim/midi/MidiUnit.h"
#include "tests/manager/wire/LinkTestSupport.h"
#ifndef _WIN32
#include "tests/support/FullDisk.h"
#endif
#include "tests/support/ManagerCliTest.h"

namespace corvantide::testkit {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The simulated Grande keeps its state under "unit". grande() gives the --virtual option that
// points there, and unit() reads that state back after the runs.
class UnitCommands : public ManagerCliTest {
 protected:
  std::string grande() const { return "GR:state=" + path("unit"); }
  // What the simulated unit holds after the runs.
  sim::MidiUnit unit() const {
    sim::MidiUnit loaded(sim::UnitEdition::Grande, 1502);
    EXPECT_TRUE(loaded.load(path("unit")));
    return loaded;
  }
};

// The virtual unit shows as one input port and one output port with the same name.
TEST_F(UnitCommands, PortsListTheSimulatedUnit) {
  const Outcome listed = run({"ports", "--virtual", "GR", "--json"});
  EXPECT_EQ(listed.exit, 0) << listed.err;
  EXPECT_EQ(
      listed.out,
      "{\"inputs\": [\"CORVANTIDE GRANDE (virtual)\"], \"outputs\": [\"CORVANTIDE GRANDE (virtual)\"]}\n");
}

// The --virtual option to start with and the exact JSON line info must print for it.
struct InfoCase {
  const char* unit;
  std::string json;
};

class Info : public UnitCommands, public ::testing::WithParamInterface<InfoCase> {};

TEST_P(Info, ShowsEditionVersionAndBanks) {
  const Outcome info = run({"info", "--virtual", GetParam().unit, "--json"});
  EXPECT_EQ(info.exit, 0) << info.err;
  EXPECT_EQ(info.out, GetParam().json);
}

// The eight single banks every edition lists.
const std::string kSingleBanks =
    R"("Bank A", "Bank B", "Bank C", "Bank D", "Bank E", "Bank F", "Bank G", "Bank H")";

// On the Grande the single banks are followed by five upper, five lower and five multi banks.
// Patch banks 8-12 are thus M1-M5 Upper and 13-17 are M1-M5 Lower.
INSTANTIATE_TEST_SUITE_P(
    Editions, Info,
    ::testing::Values(
        InfoCase{"FS:version=1802",
                 "{\"edition\": 1, \"firmware\": \"1.802\", \"banks\": [" + kSingleBanks + "]}\n"},
        InfoCase{"WD:version=1650",
                 "{\"edition\": 4, \"firmware\": \"1.050\", \"banks\": [" + kSingleBanks + "]}\n"},
        InfoCase{
            "GR:version=1802",
            "{\"edition\": 3, \"firmware\": \"1.202\", \"banks\": [" + kSingleBanks +
                R"(, "M1 Upper", "M2 Upper", "M3 Upper", "M4 Upper", "M5 Upper", "M1 Lower", "M2 Lower", )"
                R"("M3 Lower", "M4 Lower", "M5 Lower", "Multi 1", "Multi 2", "Multi 3", "Multi 4", "Multi 5"]})"
                "\n"}));

// The expected names are read from the unit's state directly: single banks from patch records at
// kNameOffset, multi banks from multi records at kMultiNameOffset.
TEST_F(UnitCommands, NamesOfEveryBankAreTheUnits) {
  const std::vector<std::string> banks = {"A", "B",  "C",  "D",  "E",  "F", "G",
                                          "H", "M1", "M2", "M3", "M4", "M5"};
  std::vector<std::string> printed;
  for (const auto& bank : banks) {
    const Outcome names = run({"names", bank, "--virtual", grande(), "--json"});
    ASSERT_EQ(names.exit, 0) << bank << ": " << names.err;
    printed.push_back(names.out);
  }
  auto memory = unit().memory();
  for (size_t b = 0; b < banks.size(); ++b) {
    // Index 8 onward is M1-M5, so b = 8 reads multis[0].
    const bool multi = b >= 8;
    std::vector<std::string> expected;
    for (int slot = 0; slot < 128; ++slot)
      expected.push_back(multi ? sim::recordName(memory.multis[b - 8][slot], sim::kMultiNameOffset)
                               : sim::recordName(memory.patches[b][slot], sim::kNameOffset));
    // The whole line is built with jsonStringArray, so the escaping must match what the command
    // prints.
    EXPECT_EQ(printed[b],
              "{\"bank\": \"" + banks[b] + "\", \"names\": " + cli::jsonStringArray(expected) + "}\n");
  }
}

// A is pulled, pushed to C with storing in flash, and pushed to D with --no-burn, which leaves D's
// flash alone.
TEST_F(UnitCommands, PullThenPushCarriesEveryByte) {
  ASSERT_EQ(run({"pull", "A", path("a.corva"), "--virtual", grande()}).exit, 0);
  const Outcome pushed = run({"push", path("a.corva"), "C", "--virtual", grande()});
  ASSERT_EQ(pushed.exit, 0) << pushed.err;
  EXPECT_THAT(pushed.err, HasSubstr("pushed 128 slots and stored them in flash"));
  ASSERT_EQ(run({"push", path("a.corva"), "D", "--no-burn", "--virtual", grande()}).exit, 0);

  auto loaded = unit();
  const auto& memory = loaded.memory();
  for (int slot = 0; slot < 128; ++slot) {
    SCOPED_TRACE(slot);
    // An empty record would make the equality checks pass trivially.
    ASSERT_FALSE(memory.patches[0][slot].empty());
    EXPECT_EQ(memory.patches[2][slot], memory.patches[0][slot]);
    EXPECT_EQ(loaded.flash().patches[2][slot], memory.patches[0][slot]) << "stored in flash";
    EXPECT_EQ(memory.patches[3][slot], memory.patches[0][slot]);
    // D's flash still holds its own patches, which differ from A's.
    EXPECT_NE(loaded.flash().patches[3][slot], memory.patches[0][slot]) << "--no-burn leaves the flash";
  }

  // And the file holds the unit's bytes themselves.
  BankDatManager files(nullptr, {}, {});
  // openSingleBankFile returns an entry index, negative on failure. getPatch fills the 4096-byte
  // buffer and returns the record's length.
  const int entry = files.openSingleBankFile(path("a.corva"));
  ASSERT_GE(entry, 0);
  std::vector<uint8_t> patch(4096);
  for (int slot = 0; slot < 128; ++slot) {
    const int length = files.getData(entry)->getPatch(slot, patch.data());
    EXPECT_EQ(std::vector<uint8_t>(patch.begin(), patch.begin() + length), memory.patches[0][slot]);
  }
  // The entry is released so the manager holds no open file when the test ends.
  files.release(entry);
}

// As a drag between the browsers: the filled slots go one after the other,
// and the command says so.
TEST_F(UnitCommands, PushOfAFileWithEmptySlotsPacksItsPatches) {
  ASSERT_EQ(run({"pull", "A", path("a.corva"), "--virtual", grande()}).exit, 0);
  // Slots 3 and 4 are emptied, leaving 126 filled slots.
  ASSERT_EQ(run({"bank", "delete", path("a.corva"), "3-4"}).exit, 0);
  const auto before = unit().memory();
  const Outcome pushed = run({"push", path("a.corva"), "E", "--virtual", grande()});
  ASSERT_EQ(pushed.exit, 0) << pushed.err;
  EXPECT_THAT(pushed.err, HasSubstr("note: the file has empty slots"));
  const auto after = unit().memory();
  // Packing keeps slot 2, moves file slot 5 to E slot 3 and file slot 127 to E slot 125.
  EXPECT_EQ(after.patches[4][2], before.patches[0][2]);
  EXPECT_EQ(after.patches[4][3], before.patches[0][5]);
  EXPECT_EQ(after.patches[4][125], before.patches[0][127]);
  // Only 126 slots are sent, so E's slots 126 and 127 keep what E had.
  EXPECT_EQ(after.patches[4][126], before.patches[4][126]);
  EXPECT_EQ(after.patches[4][127], before.patches[4][127]);
}

// A multi bank carries its parts: M1 to M3 copies multis[0] to multis[2], plus upper parts from
// patch bank 8 to 10 and lower parts from 13 to 15.
TEST_F(UnitCommands, MultiBankPullThenPushOnAGrande) {
  ASSERT_EQ(run({"pull", "M1", path("m.corvamulti"), "--virtual", grande()}).exit, 0);
  ASSERT_EQ(run({"push", path("m.corvamulti"), "M3", "--virtual", grande()}).exit, 0);
  const auto memory = unit().memory();
  EXPECT_EQ(memory.multis[2], memory.multis[0]);
  EXPECT_EQ(memory.patches[8 + 2], memory.patches[8 + 0]);
  EXPECT_EQ(memory.patches[13 + 2], memory.patches[13 + 0]);
}

// A multi goes to the unit only whole; the count printed is what was sent.
TEST_F(UnitCommands, PushOfPartsWithoutTheirMultiRecordSkipsThem) {
  ASSERT_EQ(run({"pull", "M1", path("m.corvamulti"), "--virtual", grande()}).exit, 0);
  MultiCorvaDat file;
  ASSERT_EQ(file.load(path("m.corvamulti")), 0);
  // Empties slot 1's multi record in the file while its parts stay, so that slot no longer holds a
  // whole multi.
  file.fillRecord(1, nullptr, 0);
  ASSERT_EQ(file.save(), kSaved);
  const auto before = unit().memory();
  const Outcome pushed = run({"push", path("m.corvamulti"), "M3", "--virtual", grande()});
  ASSERT_EQ(pushed.exit, 0) << pushed.err;
  // The pushing, skip and pushed lines all count the 127 slots actually sent.
  EXPECT_THAT(pushed.err, HasSubstr("pushing 127 slots"));
  EXPECT_THAT(pushed.err, HasSubstr("slot 1 holds no whole multi"));
  EXPECT_THAT(pushed.err, HasSubstr("pushed 127 slots"));
  const auto after = unit().memory();
  // The file came from M1, so M3 slot 1 now holds M1 slot 2 after packing. With only 127 sent, M3
  // slot 127 keeps its old record.
  EXPECT_EQ(after.multis[2][1], before.multis[0][2]);
  EXPECT_EQ(after.patches[8 + 2][1], before.patches[8 + 0][2]);
  EXPECT_EQ(after.multis[2][127], before.multis[2][127]);
}

// Factory banks are never changed, also not by a pull; a pull that cannot
// write leaves the file as it was and says why.
TEST_F(UnitCommands, PullNeverReplacesAFactoryBankAndSaysWhenItCannotWrite) {
  ASSERT_EQ(run({"pull", "A", path("factory.corva"), "--virtual", grande()}).exit, 0);
  const auto before = juce::File(path("factory.corva")).loadFileAsString();
  // The digest is registered only after the first pull has made the file, so only later runs treat
  // it as a factory bank.
  factory = FactoryDigests({FactoryDigests::digestOf(path("factory.corva"))});
  const Outcome refused = run({"pull", "B", path("factory.corva"), "--virtual", grande()});
  EXPECT_EQ(refused.exit, 1);
  EXPECT_THAT(refused.err, HasSubstr(messages::kReadOnly));
  EXPECT_EQ(juce::File(path("factory.corva")).loadFileAsString(), before);

#ifndef _WIN32  // a full disk is made with a file size limit
  // Cleared so this run fails on the write itself, not on the factory check.
  factory = FactoryDigests();
  Outcome full;
  {
    FullDisk disk(1000);
    full = run({"pull", "B", path("factory.corva"), "--virtual", "FS"});
  }
  EXPECT_EQ(full.exit, 1);
  EXPECT_THAT(full.err, HasSubstr("cannot write " + path("factory.corva") + ": File too large"));
  // The file keeps the bytes of the first pull, so a failed write does not replace it.
  EXPECT_EQ(juce::File(path("factory.corva")).loadFileAsString(), before);
#endif
}

// An error stream that presses Ctrl+C (raises SIGINT in the program) the
// first time the progress shows `trigger`, as a user would mid-transfer.
class InterruptingBuffer : public std::stringbuf {
 public:
  // trigger is searched for in everything written so far.
  explicit InterruptingBuffer(std::string trigger) : trigger_(std::move(trigger)) {}

 protected:
  // Both ways a stream hands text to its buffer (blocks through xsputn, single characters through
  // overflow) are checked, so the trigger is seen whichever one writes it.
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    const auto written = std::stringbuf::xsputn(text, count);
    pressWhenShown();
    return written;
  }
  int_type overflow(int_type c) override {
    const auto result = std::stringbuf::overflow(c);
    pressWhenShown();
    return result;
  }

 private:
  void pressWhenShown() {
    // Searching the whole buffer finds a trigger split across writes. pressed_ keeps it to one
    // press.
    if (pressed_ || str().find(trigger_) == std::string::npos) return;
    pressed_ = true;
    // raise runs the program's own SIGINT handling in this thread, as a real Ctrl+C would.
    std::raise(SIGINT);
  }
  std::string trigger_;
  bool pressed_ = false;
};

// The request and answer codes a --trace file saw going out or coming in.
std::vector<int> tracedCodes(const std::string& path, const std::string& dir) {
  juce::StringArray lines;
  lines.addLines(juce::File(path).loadFileAsString());
  std::vector<int> codes;
  // Each trace line is JSON text, and the frame follows "dir":"<dir>","data":" as hex.
  const std::string marker = R"("dir":")" + dir + R"(","data":")";
  for (const auto& line : lines) {
    const std::string text = line.toStdString();
    const auto at = text.find(marker);
    if (at == std::string::npos) continue;
    const auto start = at + marker.size();
    // The hex runs up to the next quote.
    const std::string hex = text.substr(start, text.find('"', start) - start);
    Bytes frame;
    // Two hex digits make one byte. A lone trailing digit is dropped.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
      frame.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    const Bytes payload = payloadOf(frame);
    // The first two payload bytes form the code, read little-endian: bytes 0x34 0x12 give 0x1234.
    // Shorter payloads carry no code and are skipped.
    if (payload.size() >= 2) codes.push_back(ReadLe16(payload.data()));
  }
  return codes;
}

struct CtrlCCase {
  const char* label;
  bool push;
};

// label names each instance, and push chooses a push of a pulled file instead of a pull.
class CtrlC : public UnitCommands, public ::testing::WithParamInterface<CtrlCCase> {};

// Ctrl+C during pull or push cancels as it does during a backup: the rest is
// dropped, the unit is told to leave its silent mode and answers, and no
// file is left behind (a pull used to end the program with the unit silent
// and a visible temporary file beside the bank).
TEST_P(CtrlC, CancelsTheTransferAndLeavesNoFileBehind) {
  if (GetParam().push) {
    // A push needs a bank file, so one is pulled first, without a trace.
    ASSERT_EQ(run({"pull", "A", path("a.corva"), "--virtual", "FS"}).exit, 0);
  }
  const std::string bank = GetParam().push ? path("a.corva") : path("pulled.corva");
  cli::Args args = GetParam().push ? cli::Args{"push", bank, "B"} : cli::Args{"pull", "B", bank};
  for (const std::string& more :
       {std::string("--virtual"), std::string("FS:latency=1"), std::string("--trace"), path("trace.jsonl")})
    args.push_back(more);
  std::ostringstream out;
  // " out of " first appears in the progress text ("(N out of 128 patches transferred)"), so
  // Ctrl+C comes once the transfer has started.
  InterruptingBuffer interrupting(" out of ");
  std::ostream err(&interrupting);
  // factory is passed so the in-process run sees the fixture's factory digests.
  cli::CliStreams io{out, err, &factory};
  const int exit = cli::runManagerCli(args, io);
  const std::string said = interrupting.str();
  EXPECT_EQ(exit, 1) << said;
  EXPECT_THAT(said, HasSubstr("\ncancelled\n"));
  EXPECT_THAT(said, HasSubstr(GetParam().push ? "push failed" : "pull failed"));
  const auto sent = tracedCodes(path("trace.jsonl"), "out");
  const auto answered = tracedCodes(path("trace.jsonl"), "in");
  ASSERT_FALSE(sent.empty());
  // The leave-silence request is the last one sent and its answer the last one received, so the
  // unit was not left silent.
  EXPECT_EQ(sent.back(), REQ_LEAVE_SLIENCE) << "the unit is told to leave its silent mode last";
  EXPECT_EQ(answered.back(), RESP_LEAVE_SLIENCE) << "and it did";
  // Only the trace, and for a push its source file, may remain: no temporary file and no
  // half-pulled bank.
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder.getFullPathName().toStdString()))
    files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, GetParam().push ? (std::vector<std::string>{"a.corva", "trace.jsonl"})
                                   : (std::vector<std::string>{"trace.jsonl"}));
}

INSTANTIATE_TEST_SUITE_P(Commands, CtrlC,
                         ::testing::Values(CtrlCCase{"Pull", false}, CtrlCCase{"Push", true}),
                         [](const ::testing::TestParamInfo<CtrlCCase>& c) { return c.param.label; });

// The arguments to run, the exit code expected (2 for usage errors, 1 for failures at run time)
// and text the error must contain.
struct FailureCase {
  const char* label;
  std::vector<std::string> args;
  int exit;
  const char* message;
};

// --trace records the whole conversation at the ports: the two ports opened,
// then only complete messages, each out or in, then the two ports closed.
TEST_F(UnitCommands, TraceRecordsEveryMessageAtThePorts) {
  const Outcome names = run({"names", "A", "--virtual", "FS", "--trace", path("trace.jsonl")});
  ASSERT_EQ(names.exit, 0) << names.err;
  juce::StringArray lines;
  lines.addLines(juce::File(path("trace.jsonl")).loadFileAsString());
  lines.removeEmptyStrings();
  // More than the two opens and two closes, so the loop below has messages to check.
  ASSERT_GT(lines.size(), 6);
  const juce::String open = R"("link":"midi","event":"open","kind":"virtual","ok":true})";
  const juce::String close = R"("link":"midi","event":"close","kind":"virtual","ok":true})";
  // The first two lines open the input and output ports, and the last two close them.
  EXPECT_TRUE(lines[0].endsWith(open) && lines[1].endsWith(open)) << lines[0] << lines[1];
  EXPECT_TRUE(lines[lines.size() - 2].endsWith(close) && lines[lines.size() - 1].endsWith(close));
  int out = 0, in = 0;
  for (int i = 2; i < lines.size() - 2; ++i) {
    // Each middle line holds one complete SysEx message, from f0 to f7, with result 0.
    const bool isOut = lines[i].contains(R"("dir":"out","data":"f0)");
    const bool isIn = lines[i].contains(R"("dir":"in","data":"f0)");
    EXPECT_TRUE((isOut || isIn) && lines[i].endsWith(R"(f7","result":0})")) << lines[i];
    // A bool adds 1 when true.
    out += isOut;
    in += isIn;
  }
  // Bank list, hardware version and patch names, each asked and answered.
  EXPECT_GE(out, 3);
  EXPECT_GE(in, 3);
}

class Failure : public UnitCommands, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(Failure, SaysWhyAndExitsNonZero) {
  const Outcome failed = run(GetParam().args);
  EXPECT_EQ(failed.exit, GetParam().exit);
  EXPECT_THAT(failed.err, HasSubstr(GetParam().message));
}

// Bad bank, wrong file kind and both connections together are usage errors (2). The rest fail
// while running (1).
INSTANTIATE_TEST_SUITE_P(
    Cases, Failure,
    ::testing::Values(
        FailureCase{"NoUnit", {"info"}, 1, "no unit found"},
        FailureCase{"UnknownPort", {"info", "--port", "Nowhere"}, 1, "no MIDI input port named \"Nowhere\""},
        FailureCase{"BadEdition", {"info", "--virtual", "XX"}, 1, "--virtual: unknown edition"},
        FailureCase{"EditionByteOutOfRange", {"info", "--virtual", "FS:badedition=7"}, 1, "the unit is gone"},
        FailureCase{
            "MultiOnFullsize", {"names", "M1", "--virtual", "FS"}, 1, "multi banks are only on a Grande"},
        FailureCase{"BadBank", {"names", "Z", "--virtual", "FS"}, 2, "BANK must be A-H or M1-M5"},
        FailureCase{
            "WrongFileKind", {"pull", "M1", "x.corva", "--virtual", "GR"}, 2, "goes into a .corvamulti file"},
        FailureCase{
            "MissingFile", {"push", "/nonexistent/x.corva", "A", "--virtual", "FS"}, 1, "no such bank file"},
        FailureCase{
            "BothConnections", {"info", "--virtual", "FS", "--port", "P"}, 2, "either --virtual or --port"},
        FailureCase{"UnwritableTrace",
                    {"info", "--virtual", "FS", "--trace", "/nonexistent/t.jsonl"},
                    1,
                    "--trace: cannot write the trace file /nonexistent/t.jsonl"}),
    [](const auto& param) { return std::string(param.param.label); });

TEST_F(UnitCommands, DiffTellsWhatChangedOnTheUnitSinceABackupAndFindReadsItsNames) {
  // The name index goes to the scratch folder.
  ::setenv("XDG_STATE_HOME", path("state").c_str(), 1);
  const auto backup = path("before.corvagrdbackup");
  ASSERT_EQ(run({"backup", backup, "--virtual", grande()}).exit, 0);
  ASSERT_EQ(run({"pull", "A", path("a.corva"), "--virtual", grande()}).exit, 0);
  ASSERT_EQ(run({"bank", "rename", path("a.corva"), "0", "Renamed"}).exit, 0);
  ASSERT_EQ(run({"bank", "delete", path("a.corva"), "5"}).exit, 0);
  // The file is pushed packed into C, so slot 5 is gone and the later slots move up.
  ASSERT_EQ(run({"push", path("a.corva"), "C", "--virtual", grande()}).exit, 0);

  const Outcome diff = run({"diff", backup, "unit", "--virtual", grande(), "--json"});
  EXPECT_EQ(diff.exit, 0) << diff.err;
  // The file was packed when pushed: its slot 5 is gone, the rest moved up.
  EXPECT_THAT(diff.out, HasSubstr("{\"bank\": \"C\", \"slot\": 0, \"change\": \"changed\""));
  EXPECT_THAT(diff.out, HasSubstr("\"after\": \"Renamed\"}"));
  // The push touched only C, so bank A shows no change.
  EXPECT_THAT(diff.out, Not(HasSubstr("\"bank\": \"A\"")));
  // A unit compared with itself prints nothing.
  EXPECT_EQ(run({"diff", "unit", "unit", "--virtual", grande()}).out, "");

  // The folder holds no bank files, so the only match comes from the unit's own names, as unit:C
  // slot 0.
  const Outcome found = run({"find", "renamed", "--virtual", grande(), "--folder", path("none")});
  EXPECT_EQ(found.exit, 0) << found.err;
  EXPECT_EQ(found.out, "unit:C\t0\tRenamed\n");
}

}  // namespace
}  // namespace corvantide::testkit

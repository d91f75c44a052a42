// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/update/UpdateModeUnit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/IdentityTags.h"
#include "sim/update/FlashDump.h"
#include "tests/sim/update/SessionRunner.h"

namespace corvantide::sim {
namespace {

// The start address of most sessions here; the address payload {0, 0, 2, 8} in
// RefusesWhatTheUnitWouldRefuse is the same value in little-endian order, and the chunk is read
// back there.
constexpr uint32_t kAddress = 0x08020000;

class UnitTest : public ::testing::Test {
 protected:
  // The probe records each chip's controller in this shared singleton, so it is cleared before
  // every test or one test's flags would show up in the next.
  void SetUp() override { SessionState::instance().reset(); }
};

// ---- whole sessions ----

class WholeSession : public UnitTest,
                     public ::testing::WithParamInterface<std::tuple<EngineProfile, int, int>> {};

TEST_P(WholeSession, WritesTheComponentIntoItsChip) {
  const auto [profile, proto, target] = GetParam();
  UpdateUnitOptions options;
  options.protocolVersion = proto;
  UpdateModeUnit unit(options);
  // 1300 bytes is not a multiple of either chunk size, so the last data packet of every session is
  // a short one.
  const Bytes data = Pattern(1300);

  const SessionRun run = RunSession(unit, profile, target, kAddress, data);
  EXPECT_EQ(run.failedAt, "");
  EXPECT_TRUE(run.dataFailures.empty());
  EXPECT_EQ(run.identity, 1);
  const FlashMemory& flash = unit.flash(FlashChipForTarget(target));
  // One run means the chunks landed back to back from the start address, with no gap or second
  // area.
  ASSERT_EQ(flash.runs().size(), 1u);
  EXPECT_EQ(flash.read(kAddress, data.size()), data);
  EXPECT_EQ(unit.counters().badChecksums, 0);
  // Targets 0 and 3 are sent in 502-byte chunks, the rest in 80-byte chunks: 1300 = 502 + 502 +
  // 296 gives 3 packets, and 1300 / 80 = 16.25 rounds up to 17.
  EXPECT_EQ(unit.counters().dataPackets, target == 0 || target == 3 ? 3 : 17);
  EXPECT_EQ(unit.counters().ends, 1);
}

// Two profiles, two protocol versions and targets 0 to 5 give 24 cases.
INSTANTIATE_TEST_SUITE_P(ProfilesVersionsTargets, WholeSession,
                         ::testing::Combine(::testing::Values(EngineProfile::Windows, EngineProfile::MacOS),
                                            ::testing::Values(1, 2), ::testing::Range(0, 6)));

// With no data the chunk loop never runs, yet the session still ends and checks a total, which
// then counts once.
TEST_F(UnitTest, ComponentOfLengthZeroSendsStartEndAndTotal) {
  UpdateModeUnit unit;
  EXPECT_EQ(RunSession(unit, EngineProfile::Windows, 0, kAddress, {}).failedAt, "");
  EXPECT_EQ(unit.counters().dataPackets, 0);
  EXPECT_EQ(unit.counters().totals, 1);
}

class Identities : public UnitTest, public ::testing::WithParamInterface<int> {};

TEST_P(Identities, AreTheEditionsTagOrNone) {
  UpdateUnitOptions options;
  options.edition = GetParam();
  UpdateModeUnit unit(options);
  const SessionRun run = RunSession(unit, EngineProfile::Windows, 0, kAddress, Pattern(10));
  EXPECT_EQ(run.failedAt, "");
  // The identity reported by hello equals the configured edition for each value 0 to 4, including
  // 0.
  EXPECT_EQ(run.identity, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Editions, Identities, ::testing::Range(0, 5));

// ---- probe replies ----

struct ProbeCase {
  ControllerVariant sub, keyboard;
  int target;
  bool subFlag, keyboardFlag;
};

class ProbeReplies : public UnitTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(ProbeReplies, NameAGd32ControllerWhenItIsProbed) {
  const ProbeCase& c = GetParam();
  UpdateUnitOptions options;
  options.subBoard = c.sub;
  options.keyboard = c.keyboard;
  UpdateModeUnit unit(options);
  UpdateEngine engine(SimulatedLinkFactory(unit));
  ASSERT_TRUE(engine.open());
  engine.Probe(c.target);
  // After the probe the engine speaks version 2, the version the unit reports.
  EXPECT_EQ(engine.targetVersion(), 2);
  EXPECT_EQ(SessionState::instance().subBoardIsGd32, c.subFlag);
  EXPECT_EQ(SessionState::instance().keyboardIsGd32, c.keyboardFlag);
  // A Hello that succeeds shows the probe's reply was read off the link and did not stay queued to
  // be taken as the answer to Hello.
  EXPECT_TRUE(engine.Hello(c.target)) << "the probe left no reply behind";
}

constexpr auto kStm = ControllerVariant::Stm32;
constexpr auto kGd = ControllerVariant::Gd32;

// The sub-board flag is set only when the sub-board is GD32 and target 1 or 4 is probed, the
// keyboard flag only when the keyboard is GD32 and target 2 or 5 is probed; probing target 0 sets
// neither, even with both chips GD32.
INSTANTIATE_TEST_SUITE_P(
    Table, ProbeReplies,
    ::testing::Values(ProbeCase{kGd, kStm, 1, true, false}, ProbeCase{kGd, kStm, 4, true, false},
                      ProbeCase{kGd, kGd, 0, false, false}, ProbeCase{kStm, kGd, 2, false, true},
                      ProbeCase{kGd, kGd, 5, false, true}, ProbeCase{kStm, kStm, 1, false, false},
                      ProbeCase{kStm, kStm, 5, false, false}));

// ---- strictness ----

TEST_F(UnitTest, VersionTwoUnitRefusesRequestsWithoutTheHeadPart) {
  for (const int proto : {1, 2}) {
    UpdateUnitOptions options;
    options.protocolVersion = proto;
    UpdateModeUnit unit(options);
    UpdateEngine engine(SimulatedLinkFactory(unit));
    ASSERT_TRUE(engine.open());
    // No probe: the engine still speaks version 1.
    EXPECT_EQ(engine.Hello(0), proto == 1) << "proto " << proto;
    EXPECT_EQ(unit.counters().badChecksums, proto == 1 ? 0 : 1);
  }
}

// A request as the host would build it for a version-2 unit, after the probe.
Bytes request(uint8_t command, uint32_t sequence, const Bytes& payload, bool spoilChecksum = false) {
  SessionPacket p;
  p.setHead(2, command, static_cast<uint16_t>(payload.size()), sequence);
  std::copy(payload.begin(), payload.end(), p.payload());
  // Adding one to the correct checksum gives a packet that differs from a valid one only in its
  // checksum.
  p.setChecksum(static_cast<uint16_t>(SessionChecksum(p, 2) + (spoilChecksum ? 1 : 0)));
  return Bytes(p.bytes, p.bytes + p.size());
}

struct Answer {
  int size;
  uint8_t command;
  uint32_t status;
};

// Writes one request and reads at most one reply; size 0 means the unit had nothing to answer.
Answer roundTrip(UpdateModeUnit& unit, const Bytes& bytes) {
  SessionPacket reply;
  EXPECT_TRUE(unit.hostWrite(bytes.data(), static_cast<int>(bytes.size())));
  const int size = unit.hostRead(reply.bytes, kMaxPacket);
  return {size, reply.command(), reply.status()};
}

TEST_F(UnitTest, RefusesWhatTheUnitWouldRefuse) {
  UpdateModeUnit unit;
  const Bytes hello = {'h', 'e', 'l', 'l', 'o'};
  const Bytes address = {0, 0, 2, 8};
  const Bytes chunk = {1, 2, 3};

  // Each request carries the next sequence number; the expected statuses follow the unit's order
  // of steps: start before hello gives 5, data before start gives 1.
  EXPECT_EQ(roundTrip(unit, request(CMD_BURN, 1, address)).status, 5u) << "start before hello";
  EXPECT_EQ(roundTrip(unit, request(CMD_DATA, 2, chunk)).status, 1u) << "data before start";
  // A hello with a bad checksum is answered as a hello with status 3, whereas a bad data packet
  // below is answered with an acknowledgement of status 2, the one status RunSession resends on.
  const Answer badHello = roundTrip(unit, request(CMD_HELLO, 3, hello, true));
  EXPECT_EQ(badHello.command, CMD_HELLO);
  EXPECT_EQ(badHello.status, 3u);
  EXPECT_EQ(roundTrip(unit, request(CMD_HELLO, 4, hello)).status, 0u);
  EXPECT_EQ(roundTrip(unit, request(CMD_BURN, 5, address)).status, 0u);
  const Answer badData = roundTrip(unit, request(CMD_DATA, 6, chunk, true));
  EXPECT_EQ(badData.command, CMD_ACK);
  EXPECT_EQ(badData.status, 2u);
  // Data flagged for the keyboard is refused inside a session started for the main chip.
  EXPECT_EQ(roundTrip(unit, request(CMD_DATA | FLAG_KEYBOARD, 7, chunk)).status, 1u)
      << "data for another chip";
  EXPECT_TRUE(unit.flash(FlashChip::Main).empty());
  // The two spoiled packets are the only ones counted; the refused start and data before hello
  // were not checksum errors.
  EXPECT_EQ(unit.counters().badChecksums, 2);

  // The link's recovery block is no packet: no reply, nothing changes.
  const Bytes recovery(64, 0x88);
  EXPECT_EQ(roundTrip(unit, recovery).size, 0);
  EXPECT_EQ(unit.counters().ignoredWrites, 1);
  // The session survives the ignored block: the next chunk is accepted and is the first thing
  // written, at the start address.
  EXPECT_EQ(roundTrip(unit, request(CMD_DATA, 8, chunk)).status, 0u);
  EXPECT_EQ(unit.flash(FlashChip::Main).read(0x08020000, 3), chunk);
}

// ---- fault knobs ----

struct KnobCase {
  const char* name;
  // Uses the same text format that UpdateUnitOptionsTest parses.
  const char* options;                                 // parsed before the session
  std::function<void(UpdateUnitOptions&)> beforeData;  // armed after the start packet
  const char* failedAt;
  std::vector<int> dataFailures;
  size_t bytesWritten;
};

class FaultKnobs : public UnitTest, public ::testing::WithParamInterface<KnobCase> {};

TEST_P(FaultKnobs, ShowInTheSession) {
  const KnobCase& c = GetParam();
  UpdateUnitOptions options;
  std::string error;
  ASSERT_TRUE(ParseUpdateUnitOptions(c.options, options, error)) << error;
  UpdateModeUnit unit(options);
  const Bytes data = Pattern(1300);
  const SessionRun run = RunSession(unit, EngineProfile::Windows, 0, kAddress, data, c.beforeData);
  EXPECT_EQ(run.failedAt, c.failedAt);
  EXPECT_EQ(run.dataFailures, c.dataFailures);
  const FlashMemory& flash = unit.flash(FlashChip::Main);
  // The number of bytes in the first written run, or 0 when nothing reached the chip.
  const size_t written = flash.empty() ? 0 : flash.runs().begin()->second.size();
  EXPECT_EQ(written, c.bytesWritten);
}

// Target 0 writes 502-byte chunks, so 502 written means the first chunk landed and the second did
// not. Two checksum errors stay within the five resends; six use them all up. A flash failure at
// offset 600 falls in the second chunk, bytes 502 to 1003, which is refused with status 6.
// Unplugging after four requests lets probe, hello, start and the first data packet through, so
// the second gets no reply. A corrupt reply counts as a reply, so its status 0 is logged rather
// than -1.
INSTANTIATE_TEST_SUITE_P(
    Table, FaultKnobs,
    ::testing::Values(
        KnobCase{"None", "FS", {}, "", {}, 1300},
        // A lost probe reply leaves the host at version 1, which a version-2 unit refuses.
        KnobCase{"DropProbeReply", "FS:drop=1", {}, "hello", {}, 0},
        // The unit wrote the packet; only its acknowledgement was lost.
        KnobCase{"DropDataReply", "FS", [](UpdateUnitOptions& o) { o.dropReplies = 1; }, "data", {-1}, 502},
        KnobCase{
            "CorruptDataReply", "FS", [](UpdateUnitOptions& o) { o.corruptReplies = 1; }, "data", {0}, 502},
        KnobCase{"ChecksumErrorsAreResent", "FS:checksum-errors=2", {}, "", {2, 2}, 1300},
        KnobCase{"SixChecksumErrorsEndIt", "FS:checksum-errors=6", {}, "data", {2, 2, 2, 2, 2, 2}, 0},
        KnobCase{"FlashFailure", "FS:flash-fail=600", {}, "data", {6}, 502},
        KnobCase{"WrongStart", "FS:wrong-start", {}, "start", {}, 0},
        KnobCase{"WrongTotal", "FS:wrong-total", {}, "total", {}, 1300},
        KnobCase{"UnplugAfterFourRequests", "FS:unplug-after=4", {}, "data", {-1}, 502},
        // Zero requests: the unit is gone at once, so not even the link opens.
        KnobCase{"UnplugAfterZeroRequests", "FS:unplug-after=0", {}, "open", {}, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(UnitTest, UnpluggedUnitFailsEveryTransferAndTheOpen) {
  UpdateModeUnit unit;
  unit.unplug();
  const Bytes probe = request(CMD_BYE, 0, {'b', 'y', 'e'});
  uint8_t buffer[kMaxPacket];
  EXPECT_FALSE(unit.hostWrite(probe.data(), static_cast<int>(probe.size())));
  // A read from an unplugged unit returns -1, not the 0 that means no reply is waiting.
  EXPECT_EQ(unit.hostRead(buffer, kMaxPacket), -1);
  EXPECT_EQ(RunSession(unit, EngineProfile::Windows, 0, kAddress, Pattern(10)).failedAt, "open");
}

// ---- flash dump ----

TEST_F(UnitTest, DumpsOneFilePerChipAndRun) {
  UpdateModeUnit unit;
  const Bytes main = Pattern(700);
  const Bytes sub = Pattern(90);
  ASSERT_EQ(RunSession(unit, EngineProfile::Windows, 0, 0x08000000, main).failedAt, "");
  // Target 4 writes into the sub chip, which the dump names "sub".
  ASSERT_EQ(RunSession(unit, EngineProfile::Windows, 4, 0x1000, sub).failedAt, "");

  const auto folder = std::filesystem::path(::testing::TempDir()) / "flash-dump";
  std::filesystem::remove_all(folder);
  std::string error;
  ASSERT_TRUE(DumpFlash(unit, folder, error)) << error;
  auto contents = [](const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(contents(folder / "main-08000000.bin"), main);
  EXPECT_EQ(contents(folder / "sub-00001000.bin"), sub);
  // Two sessions into two chips give exactly two files, named by chip and start address in eight
  // hex digits.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);
}

}  // namespace
}  // namespace corvantide::sim

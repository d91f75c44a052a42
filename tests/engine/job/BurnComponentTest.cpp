// SPDX-License-Identifier: GPL-3.0-or-later
// The update job's one-component session against the simulated unit: its
// reports in order, the controller-variant rows, packet sizes, resends and the
// failures that end a component.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/UpdateJob.h"
#include "package/ComponentTable.h"
#include "sim/update/UpdateUnitOptions.h"
#include "tests/engine/job/JobFixture.h"

namespace corvantide::testkit {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The main board's default flash address, used by burn unless a test passes another.
constexpr uint32_t kMainAddress = 0x40020000;

class BurnComponentTest : public ::testing::Test {
 protected:
  // SessionState is shared by every engine in the process, so each test starts with its counters
  // and package flags reset.
  void SetUp() override { SessionState::instance().reset(); }

  // Each call builds a fresh engine whose link passes through the tap to the simulated unit;
  // BurnComponent's result is 0 on success and 1 on failure, as the tests below expect.
  int burn(const Bytes& data, int target, uint32_t address = kMainAddress,
           EngineProfile profile = EngineProfile::Windows) {
    UpdateEngine engine(TapFactory(unit, tap), profile);
    return BurnComponent(engine, address, data.data(), static_cast<int32_t>(data.size()), recorder.sink(),
                         target, clock);
  }
  Bytes flashed(sim::FlashChip chip, uint32_t address, size_t size) const {
    return unit.flash(chip).read(address, size);
  }

  // The unit persists across burn calls within one test, so its flash and counters accumulate;
  // FailuresBeforeTheDataEndWithoutErrorReports relies on this.
  sim::UpdateModeUnit unit;
  Tap tap;
  Recorder recorder;
  // A clock that never moves, so stamps are fixed and the elapsed time counts as one whole second.
  JobClock clock = [] { return FixedTime(); };
};

class BurnComponentProfiles : public BurnComponentTest,
                              public ::testing::WithParamInterface<EngineProfile> {};

TEST_P(BurnComponentProfiles, SuccessfulComponentReportsInOrderAndNumbersItsPackets) {
  const bool windows = GetParam() == EngineProfile::Windows;
  recorder.stampsExpected = windows;
  const Bytes data = Pattern(100);
  ASSERT_EQ(burn(data, kTargetMainBoard, kMainAddress, GetParam()), 0);

  EXPECT_THAT(recorder.messages,
              ElementsAre(Message{4, "Target=0"}, Message{1, "0"}, Message{2, "Open USB success."},
                          Message{4, "Target ver =2"}, Message{4, "Handshake success. product is 1\n"},
                          Message{4, "Burn data to 0X40020000,file size 100."}, Message{1, "100"},
                          Message{2, "Write success ,use 1 seconds, speed 100B/s"}));
  // On Windows every report except progress carries FixedTime's stamp; on MacOS no report has one.
  for (size_t i = 0; i < recorder.stamps.size(); ++i) {
    const bool progress = recorder.messages[i].type == MSG_PROGRESS;
    EXPECT_EQ(recorder.stamps[i], windows && !progress ? "2026/03/04 05:06:07 " : "") << i;
  }
  // probe, hello 1, start 2, data 3, end 4, total 5, bye 6.
  ASSERT_EQ(tap.requests.size(), 7u);
  // The probe goes out as a CMD_BYE and the end as an empty CMD_DATA, so both commands appear
  // twice; sequences run 0 through 6.
  const uint8_t commands[] = {CMD_BYE, CMD_HELLO, CMD_BURN, CMD_DATA, CMD_DATA, CMD_TOTAL, CMD_BYE};
  for (uint32_t i = 0; i < 7; ++i) {
    EXPECT_EQ(tap.requests[i].command, commands[i]) << i;
    EXPECT_EQ(tap.requests[i].sequence, i) << i;
  }
  // 100 bytes fit in one data packet, which therefore declares length 100.
  EXPECT_EQ(tap.requests[3].length, 100);
  // The total request's payload length differs by profile: 4 bytes on Windows, 8 on MacOS.
  EXPECT_EQ(tap.requests[5].length, windows ? 4 : 8);
  EXPECT_EQ(flashed(sim::FlashChip::Main, kMainAddress, 100), data);
}

INSTANTIATE_TEST_SUITE_P(Profiles, BurnComponentProfiles,
                         ::testing::Values(EngineProfile::Windows, EngineProfile::MacOS), [](const auto& p) {
                           return p.param == EngineProfile::Windows ? "Windows" : "MacOS";
                         });

struct VariantRow {
  int target;
  bool unitHasGd32;  // the probed controller
  const char* found;
  bool passOver;
};

class VariantRows : public BurnComponentTest, public ::testing::WithParamInterface<VariantRow> {
 protected:
  // Both controllers get the row's variant, so a sub-board target and a keyboard target see the
  // same chip.
  void SetUp() override {
    BurnComponentTest::SetUp();
    const auto variant =
        GetParam().unitHasGd32 ? sim::ControllerVariant::Gd32 : sim::ControllerVariant::Stm32;
    unit.options().subBoard = variant;
    unit.options().keyboard = variant;
  }
  // The reports from the variant's finding onwards.
  std::vector<Message> afterOpen() const {
    const auto& all = recorder.messages;
    auto it = std::find(all.begin(), all.end(), Message{2, "Open USB success."});
    return it == all.end() ? std::vector<Message>{} : std::vector<Message>(it + 1, all.end());
  }
};

TEST_P(VariantRows, MatchingComponentGoesOnAfterTheNoteIsHidden) {
  const VariantRow row = GetParam();
  const Bytes data = Pattern(200);
  // Each target's flash address comes from its component name: 1 stm32 code, 4 gd32 code, 2
  // stm32F030 code, and 5 gd32F330 code.
  const uint32_t address = ResolveTarget(row.target == 1   ? "stm32 code"
                                         : row.target == 4 ? "gd32 code"
                                         : row.target == 2 ? "stm32F030 code"
                                                           : "gd32F330 code")
                               .flashAddress;
  const int result = burn(data, row.target, address);
  const std::vector<Message> reports = afterOpen();
  ASSERT_GE(reports.size(), 3u);
  EXPECT_EQ(reports[0], (Message{2, row.found}));
  const sim::FlashChip chip = sim::FlashChipForTarget(row.target);
  // Passing over happens where the target's variant differs from the probed one, e.g. target 1
  // (STM32 code) on a GD32 unit.
  if (row.passOver) {
    // Nothing in the package for the chip that is there: the note, a farewell, failure.
    EXPECT_EQ(result, 1);
    EXPECT_THAT(reports, ElementsAre(Message{2, row.found}, Message{2, "Match error, pass."},
                                     Message{1, "100"}, Message{5, "Match error, pass."}));
    // No hello is sent and one farewell closes the session, leaving the chip's flash untouched.
    EXPECT_EQ(unit.counters().hellos, 0);
    EXPECT_EQ(unit.counters().byes, 1);
    EXPECT_TRUE(unit.flash(chip).empty());
  } else {
    EXPECT_EQ(result, 0);
    // A matching component reports the note text with type 6, then greets again and reports
    // version 2 before writing.
    EXPECT_EQ(reports[1], (Message{6, "Match error, pass."}));
    EXPECT_EQ(reports[2], (Message{4, "Target ver =2"}));
    EXPECT_EQ(flashed(chip, address, data.size()), data);
  }
}

// Sub-board targets 1 and 4 and keyboard targets 2 and 5, each on both variants; four of the eight
// rows pass over.
INSTANTIATE_TEST_SUITE_P(EightRows, VariantRows,
                         ::testing::Values(VariantRow{1, true, "Sub board is GD32F.", true},
                                           VariantRow{1, false, "Sub board is STM32F.", false},
                                           VariantRow{4, true, "Sub board is GD32F.", false},
                                           VariantRow{4, false, "Sub board is STM32F.", true},
                                           VariantRow{2, true, "keyboard is GD32F.", true},
                                           VariantRow{2, false, "keyboard is STM32F.", false},
                                           VariantRow{5, true, "keyboard is GD32F.", false},
                                           VariantRow{5, false, "keyboard is STM32F.", true}),
                         [](const auto& p) {
                           return "Target" + std::to_string(p.param.target) +
                                  (p.param.unitHasGd32 ? "OnGd32" : "OnStm32");
                         });

struct UnansweredProbe {
  int target;
  // An option fragment such as "drop=1" or "corrupt=1", appended to the option string the test
  // parses.
  const char* fault;  // what happens to the probe's one reply
  EngineProfile profile;
};

// Gives each parameter a readable description in test output.
void PrintTo(const UnansweredProbe& c, std::ostream* os) {
  *os << "target " << c.target << ", " << c.fault;
}

class UnansweredProbes : public BurnComponentTest, public ::testing::WithParamInterface<UnansweredProbe> {};

// A lost probe reply says nothing about the controller: taking it for STM32
// would pass over (or write) the wrong variant's code and end "finished".
TEST_P(UnansweredProbes, FailTheControllerComponentWithAnError) {
  const UnansweredProbe& c = GetParam();
  std::string error;
  ASSERT_TRUE(
      sim::ParseUpdateUnitOptions(std::string("FS:sub=gd32,kbd=gd32,") + c.fault, unit.options(), error));
  SessionState& state = SessionState::instance();
  // With every variant marked present in the package, a wrongly assumed variant would be passed
  // over silently and succeed, so only the reported error can tell the lost reply apart.
  state.packageHasStm32Code = state.packageHasGd32Code = true;
  state.packageHasStm32F030 = state.packageHasGd32F330 = true;
  recorder.stampsExpected = c.profile == EngineProfile::Windows;
  // Sub-board targets 1 and 4 write at 0x08010000, keyboard targets at 0x08002800.
  const uint32_t address = c.target == 1 || c.target == 4 ? 0x08010000 : 0x08002800;

  EXPECT_EQ(burn(Pattern(100), c.target, address, c.profile), 1);
  EXPECT_THAT(recorder.texts(MSG_ERROR), ElementsAre(kNoReplyMessage));
  // The variant is never reported: the only info report is the open, and the single error is
  // kNoReplyMessage.
  EXPECT_THAT(recorder.texts(MSG_INFO), ElementsAre("Open USB success."));
  EXPECT_EQ(unit.counters().hellos, 0);
  EXPECT_TRUE(unit.flash(sim::FlashChipForTarget(c.target)).empty());
}

INSTANTIATE_TEST_SUITE_P(Controllers, UnansweredProbes,
                         ::testing::Values(UnansweredProbe{1, "drop=1", EngineProfile::Windows},
                                           UnansweredProbe{4, "drop=1", EngineProfile::Windows},
                                           UnansweredProbe{2, "corrupt=1", EngineProfile::Windows},
                                           UnansweredProbe{5, "corrupt=1", EngineProfile::Windows},
                                           UnansweredProbe{4, "drop=1", EngineProfile::MacOS},
                                           UnansweredProbe{2, "corrupt=1", EngineProfile::MacOS}),
                         [](const auto& p) {
                           // The first letter of the fault tells a drop from a corruption in the
                           // case name.
                           return "Target" + std::to_string(p.param.target) +
                                  (p.param.fault[0] == 'd' ? "Dropped" : "Corrupted") +
                                  (p.param.profile == EngineProfile::Windows ? "Windows" : "MacOS");
                         });

TEST_F(BurnComponentTest, MismatchIsPassedOverSilentlyWhenThePackageHoldsTheVariantFound) {
  unit.options().subBoard = sim::ControllerVariant::Gd32;
  SessionState::instance().packageHasGd32Code = true;
  UpdateEngine engine(TapFactory(unit, tap));
  const Bytes data = Pattern(100);
  // The unit has a GD32 sub board, the target is the STM32 sub board, and the package holds GD32
  // code, so this component is skipped and still counts as success.
  EXPECT_EQ(BurnComponent(engine, 0x08010000, data.data(), 100, recorder.sink(), kTargetStm32Sub, clock), 0);
  EXPECT_THAT(recorder.texts(MSG_SHOW_NOTE), IsEmpty());
  // The run ends on a progress report of 100, with no note shown.
  EXPECT_EQ(recorder.messages.back(), (Message{1, "100"}));
  // No farewell: the link stays open for the next component to reopen.
  EXPECT_EQ(unit.counters().byes, 0);
  EXPECT_STREQ(engine.linkKind(), "tap");
}

TEST_F(BurnComponentTest, ControllerComponentGoesOutIn80ByteAndLastPackets) {
  ASSERT_EQ(burn(Pattern(81), kTargetStm32Sub, 0x08010000), 0);
  // Controller targets send 80-byte packets: 81 bytes go as 80 then 1, and progress reads 99 after
  // the first.
  EXPECT_THAT(tap.dataLengths(), ElementsAre(80, 1));
  EXPECT_THAT(recorder.texts(MSG_PROGRESS), ElementsAre("0", "99", "100"));

  // The tap is cleared so dataLengths shows only the second burn.
  tap = {};
  ASSERT_EQ(burn(Pattern(1100), kTargetMainBoard), 0);
  // Main-board targets send 502-byte packets: 1100 bytes go as 502, 502 and 96.
  EXPECT_THAT(tap.dataLengths(), ElementsAre(502, 502, 96));
}

TEST_F(BurnComponentTest, EmptyComponentSendsStartEndAndAZeroTotal) {
  ASSERT_EQ(burn({}, kTargetMainBoard), 0);
  EXPECT_EQ(unit.counters().starts, 1);
  EXPECT_EQ(unit.counters().dataPackets, 0);
  EXPECT_EQ(unit.counters().ends, 1);
  EXPECT_EQ(unit.counters().totals, 1);
  EXPECT_THAT(recorder.texts(MSG_PROGRESS), ElementsAre("0"));
  // With zero bytes over the one counted second, the speed is 0B/s.
  EXPECT_EQ(recorder.messages.back(), (Message{2, "Write success ,use 1 seconds, speed 0B/s"}));
}

struct ChecksumCase {
  int errors;
  int result;
};

class ChecksumBudget : public BurnComponentTest, public ::testing::WithParamInterface<ChecksumCase> {};

// 1000 bytes make two packets of 502 and 498; the unit refuses the next errors sends, and each
// refusal gives one "Checksum error." report.
TEST_P(ChecksumBudget, EveryChecksumErrorIsReportedAndFiveResendsAreAllowed) {
  unit.options().checksumErrors = GetParam().errors;
  const Bytes data = Pattern(1000);
  EXPECT_EQ(burn(data, kTargetMainBoard), GetParam().result);
  EXPECT_EQ(recorder.texts(MSG_ERROR), std::vector<std::string>(GetParam().errors, "Checksum error."));
  // Five errors: the first packet succeeds on its sixth send, so 5 + 2 sends in all; six errors:
  // the component stops after six sends of the first packet.
  EXPECT_EQ(unit.counters().dataPackets, GetParam().result == 0 ? GetParam().errors + 2 : 6);
  if (GetParam().result == 0) {
    EXPECT_EQ(flashed(sim::FlashChip::Main, kMainAddress, data.size()), data);
  } else {
    // A failed component still sends a farewell.
    EXPECT_EQ(unit.counters().byes, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Errors, ChecksumBudget, ::testing::Values(ChecksumCase{5, 0}, ChecksumCase{6, 1}),
                         [](const auto& p) { return std::to_string(p.param.errors) + "InARow"; });

TEST_F(BurnComponentTest, AnAcceptedPacketRestoresTheBudget) {
  unit.options().checksumErrors = 5;
  int progressReports = 0;
  const MessageSink sink = [&](int type, const std::string&) {
    // The first packet is accepted on its sixth try (the 7th progress report):
    // arm five more errors for the second packet.
    if (type == MSG_PROGRESS && ++progressReports == 7) unit.options().checksumErrors = 5;
  };
  // Five errors on each packet means six sends apiece, twelve in all, which succeeds only if
  // acceptance of the first packet gives the second a fresh allowance.
  UpdateEngine engine(TapFactory(unit, tap));
  const Bytes data = Pattern(1000);
  EXPECT_EQ(BurnComponent(engine, kMainAddress, data.data(), 1000, sink, kTargetMainBoard, clock), 0);
  EXPECT_EQ(unit.counters().dataPackets, 12);
  EXPECT_EQ(SessionState::instance().checksumRetries, 5);
}

struct FailureCase {
  const char* name;
  // Applied when the "Burn data to" trace appears, which comes after the start exchange and before
  // any data packet is sent.
  std::function<void(sim::UpdateUnitOptions&)> arm;  // before the data packets
  std::vector<std::string> errors;
  bool farewell;
};

class ComponentFailures : public BurnComponentTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ComponentFailures, EndTheComponentWithTheirMessages) {
  const MessageSink sink = [&](int type, const std::string& text) {
    // Arms the fault, then records the report as usual.
    if (type == MSG_TRACE && text.find("Burn data to") != std::string::npos) GetParam().arm(unit.options());
    recorder.sink()(type, text);
  };
  UpdateEngine engine(TapFactory(unit, tap));
  const Bytes data = Pattern(2000);
  // 2000 bytes span four packets, so a flash failure at offset 600 lands in the second.
  EXPECT_EQ(BurnComponent(engine, kMainAddress, data.data(), 2000, sink, kTargetMainBoard, clock), 1);
  EXPECT_EQ(recorder.texts(MSG_ERROR), GetParam().errors);
  EXPECT_EQ(unit.counters().byes, GetParam().farewell ? 1 : 0);
  // No report of a successful write may appear.
  EXPECT_THAT(recorder.texts(MSG_INFO),
              ::testing::Not(::testing::Contains(::testing::HasSubstr("success ,"))));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ComponentFailures,
    ::testing::Values(
        FailureCase{"FlashWrite", [](auto& o) { o.flashFailOffset = 600; }, {"Failed to write flash."}, true},
        FailureCase{"NoReplyToData", [](auto& o) { o.dropReplies = 1; }, {kNoReplyMessage}, true},
        FailureCase{"UnrecognisedReply", [](auto& o) { o.corruptReplies = 1; }, {}, true},
        FailureCase{"TotalMismatch", [](auto& o) { o.wrongTotals = 1; }, {"Total checksum error."}, true}),
    [](const auto& p) { return p.param.name; });

TEST_F(BurnComponentTest, TotalMismatchTracesBothValues) {
  unit.options().wrongTotals = 1;
  ASSERT_EQ(burn(Bytes{'a', 'b', 'c'}, kTargetMainBoard), 1);
  const auto traces = recorder.texts(MSG_TRACE);
  ASSERT_FALSE(traces.empty());
  // The trace begins with the host's checksum of "abc", 0x3B9D in hex, followed by the unit's
  // differing value.
  EXPECT_EQ(traces.back().rfind("Checksum error 3b9d ", 0), 0u) << traces.back();
}

TEST_F(BurnComponentTest, FailuresBeforeTheDataEndWithoutErrorReports) {
  // A bad start reply fails before any data is sent: no error report, one farewell.
  unit.options().wrongStarts = 1;
  EXPECT_EQ(burn(Pattern(10), kTargetMainBoard), 1);
  EXPECT_THAT(recorder.texts(MSG_ERROR), IsEmpty());
  EXPECT_EQ(unit.counters().byes, 1);

  // The probe's reply lost: the host speaks version 1 to a version-2 unit.
  recorder = {};
  unit.options().dropReplies = 1;
  EXPECT_EQ(burn(Pattern(10), kTargetMainBoard), 1);
  EXPECT_THAT(recorder.texts(MSG_INFO), ElementsAre("Open USB success.", "Handshake fail."));
  EXPECT_THAT(recorder.texts(MSG_ERROR), IsEmpty());
  // The count is still the one from the first burn, because the unit persists across calls.
  EXPECT_EQ(unit.counters().byes, 1);  // none after the failed handshake

  recorder = {};
  unit.unplug();
  EXPECT_EQ(burn(Pattern(10), kTargetMainBoard), 1);
  // With no device the run stops at the open, after the target trace and a zero progress report.
  EXPECT_THAT(recorder.messages,
              ElementsAre(Message{4, "Target=0"}, Message{1, "0"}, Message{3, "Failed to open USB device."}));
}

TEST_F(BurnComponentTest, SpeedIsBytesOverWholeSecondsCountingTheFirst) {
  int calls = 0;
  // The first clock call reads 0 and every later one reads 9; the nine elapsed seconds count as
  // ten, so 1000000 bytes give 100000B/s.
  clock = [&] { return FixedTime(calls++ == 0 ? 0 : 9); };
  ASSERT_EQ(burn(Pattern(1000000), kTargetMainBoard, 0x40200000), 0);
  EXPECT_EQ(recorder.messages.back(), (Message{2, "Write success ,use 10 seconds, speed 100000B/s"}));

  // A clock set back during the write still gives a whole second.
  recorder = {};
  calls = 0;
  // A later reading before the start is still taken as one second, so 500 bytes give 500B/s.
  clock = [&] { return FixedTime(calls++ == 0 ? 0 : -30); };
  ASSERT_EQ(burn(Pattern(500), kTargetMainBoard), 0);
  EXPECT_EQ(recorder.messages.back(), (Message{2, "Write success ,use 1 seconds, speed 500B/s"}));
}

TEST_F(BurnComponentTest, SpeedLeavesOutTheWindowsPauseBeforeTheNoteIsHidden) {
  unit.options().subBoard = sim::ControllerVariant::Gd32;
  int now = 0;
  clock = [&] { return FixedTime(now); };
  std::vector<std::string> infos;
  const MessageSink sink = [&](int type, const std::string& text) {
    // The clock jumps 2 s on the hide-note report, standing in for the window's pause; the speed
    // must leave that time out.
    if (type == MSG_HIDE_NOTE) now += 2;  // the window sleeps 2 s here
    if (type == MSG_INFO) infos.push_back(text);
  };
  UpdateEngine engine(TapFactory(unit, tap));
  const Bytes code = Pattern(100);
  ASSERT_EQ(BurnComponent(engine, 0x08010000, code.data(), 100, sink, kTargetGd32Sub, clock), 0);
  // The Windows profile stamps info reports, so the stamp's width is cut off before comparing.
  EXPECT_EQ(infos.back().substr(kTimestampSize), "Write success ,use 1 seconds, speed 100B/s");
}

TEST_F(BurnComponentTest, CheckUnitGreetsAndLeavesTheLinkOpen) {
  unit.options().edition = 4;
  UpdateEngine engine(TapFactory(unit, tap));
  int identity = 0;
  // CheckUnit opens, greets and returns the unit's edition as identity, without sending a
  // farewell.
  EXPECT_EQ(CheckUnit(engine, kTargetMainBoard, recorder.sink(), &identity, clock), 0);
  EXPECT_EQ(identity, 4);
  EXPECT_THAT(recorder.messages, ElementsAre(Message{2, "Open USB success."}, Message{4, "target ver =2"},
                                             Message{4, "Handshake success."}));
  EXPECT_STREQ(engine.linkKind(), "tap");
  EXPECT_EQ(unit.counters().byes, 0);

  // A unit without identity leaves it alone; no unit at all fails the open.
  unit.options().edition = 0;
  identity = 0;
  // With edition 0 the identity keeps its prior value, here 0.
  EXPECT_EQ(CheckUnit(engine, kTargetMainBoard, recorder.sink(), &identity, clock), 0);
  EXPECT_EQ(identity, 0);
  recorder = {};
  unit.unplug();
  EXPECT_EQ(CheckUnit(engine, kTargetMainBoard, recorder.sink(), &identity, clock), 1);
  // Without a device only the open error is reported.
  EXPECT_THAT(recorder.messages, ElementsAre(Message{3, "Failed to open USB device."}));
}

}  // namespace
}  // namespace corvantide::testkit

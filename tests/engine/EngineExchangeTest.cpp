// SPDX-License-Identifier: GPL-3.0-or-later
// Reply rules of every exchange, in both profiles. A read that fails or
// delivers nothing is no reply, never the request's own bytes.
#include <gtest/gtest.h>

#include <optional>

#include "engine/UpdateEngine.h"
#include "package/Checksum.h"
#include "tests/engine/ScriptedLink.h"

namespace corvantide {
namespace {

using testkit::Bytes;
using testkit::Le;
using testkit::Reply;
using testkit::ScriptedFactory;
using testkit::ScriptedWire;
using testkit::Text;
using MaybeReply = std::optional<Bytes>;
constexpr EngineProfile kWin = EngineProfile::Windows;
constexpr EngineProfile kMac = EngineProfile::MacOS;

// Fixture for the exchange tests: each test starts from a reset SessionState, and engine() builds
// an UpdateEngine from the fixture's scripted wire, which the tests then fill with replies and
// inspect for what was written and read.
class EngineExchange : public ::testing::Test {
 protected:
  // SessionState is one shared instance, so without this reset the GD32 and identity flags set by
  // one case would carry into the next.
  void SetUp() override { SessionState::instance().reset(); }

  // Each call builds and opens a new engine and replaces the earlier one; the default profile is
  // Windows.
  UpdateEngine& engine(EngineProfile profile = kWin) {
    engine_ = std::make_unique<UpdateEngine>(ScriptedFactory(wire), profile);
    engine_->open();
    return *engine_;
  }
  SessionState& state() { return SessionState::instance(); }

  // Tests queue replies here, where std::nullopt is a read that delivers nothing, and read back
  // the written frames, the read count and whether the link is open.
  ScriptedWire wire;

 private:
  // Held here so the engine behind the reference engine() returns lives until the next call or the
  // end of the test.
  std::unique_ptr<UpdateEngine> engine_;
};

// ---- probe ----

struct ProbeCase {
  const char* name;
  EngineProfile profile;
  int target;
  // The starting values of the sub-board, keyboard and unit-without-identity flags in
  // SessionState, set before the engine is built.
  bool subBefore, keyboardBefore, withoutIdentity;
  std::vector<MaybeReply> replies;
  // Expected values after the probe: targetVersion, the two GD32 flags and how many reads the wire
  // saw.
  int version;
  bool sub, keyboard;
  int reads;
  bool answered = true;  // a reply ended the probe by its rules
};

class ProbeOutcomes : public EngineExchange, public ::testing::WithParamInterface<ProbeCase> {};

// Seeds the flags, scripts the replies, probes one target and checks the return value, the
// version, both flags and the read count against the row.
TEST_P(ProbeOutcomes, SetVersionFlagsAndReads) {
  const ProbeCase& c = GetParam();
  // These are set before engine() builds the engine, so the Windows rows can show earlier flags
  // surviving and the Mac rows can show them decided afresh.
  state().subBoardIsGd32 = c.subBefore;
  state().keyboardIsGd32 = c.keyboardBefore;
  state().unitWithoutIdentity = c.withoutIdentity;
  UpdateEngine& e = engine(c.profile);
  wire.replies.assign(c.replies.begin(), c.replies.end());
  // Probe is false when the replies run out without one that ends it by its rules, as with two
  // unrelated replies or two empty reads.
  EXPECT_EQ(e.Probe(c.target), c.answered);
  EXPECT_EQ(e.targetVersion(), c.version);
  EXPECT_EQ(state().subBoardIsGd32, c.sub);
  EXPECT_EQ(state().keyboardIsGd32, c.keyboard);
  // Every read attempt counts, empty ones too; in TwoOtherRepliesEndIt the scripted bye is never
  // read, so the count stays at 2.
  EXPECT_EQ(wire.reads, c.reads);
}

// Reply's fields here are 2 (the version Probe reports), command 3, status 0 and the payload
// "bye".
const Bytes kBye2 = Reply(2, 3, 0, "bye");

// Worked rows: command 0x82 with status 4 sets the sub-board flag whether the target is 1 or 0,
// and 0x42 with status 4 on target 5 sets the keyboard flag. With status 0, 0x82 does not end the
// probe, so a second read takes Reply(1, ...) and leaves the version at 1. With no reply the
// version is 1. A unit without identity keeps the sub-board flag clear despite 0x82.
INSTANTIATE_TEST_SUITE_P(
    Table, ProbeOutcomes,
    ::testing::Values(
        ProbeCase{"ByeEnds", kWin, 0, false, false, false, {kBye2}, 2, false, false, 1},
        ProbeCase{
            "AckStatus4Ends", kWin, 0, false, false, false, {Reply(2, 2, 4), kBye2}, 2, false, false, 1},
        ProbeCase{"SubGd32OnSubProbe", kWin, 1, false, false, false, {Reply(2, 0x82, 4)}, 2, true, false, 1},
        ProbeCase{
            "SubGd32OnMainBoardProbe", kWin, 0, false, false, false, {Reply(2, 0x82, 4)}, 2, true, false, 1},
        ProbeCase{"KeyboardGd32", kWin, 5, false, false, false, {Reply(2, 0x42, 4)}, 2, false, true, 1},
        ProbeCase{"SubStatus0ReadsAgain",
                  kWin,
                  1,
                  false,
                  false,
                  false,
                  {Reply(2, 0x82, 0), Reply(1, 3, 0, "bye")},
                  1,
                  false,
                  false,
                  2},
        ProbeCase{"TwoOtherRepliesEndIt",
                  kWin,
                  0,
                  false,
                  false,
                  false,
                  {Reply(2, 0, 0), Reply(3, 1, 0), kBye2},
                  3,
                  false,
                  false,
                  2,
                  false},
        ProbeCase{
            "NoReplyCountsAsARead", kWin, 0, false, false, false, {std::nullopt, kBye2}, 2, false, false, 2},
        ProbeCase{"NoReplyLeavesVersionAndFlags",
                  kWin,
                  0,
                  true,
                  true,
                  false,
                  {std::nullopt, std::nullopt},
                  1,
                  true,
                  true,
                  2,
                  false},
        ProbeCase{"WindowsKeepsEarlierFlags", kWin, 0, true, true, false, {kBye2}, 2, true, true, 1},
        ProbeCase{"MacDecidesAfresh", kMac, 0, true, true, false, {kBye2}, 2, false, false, 1},
        ProbeCase{"MacSetsFromTheReply", kMac, 1, true, true, false, {Reply(2, 0x82, 4)}, 2, true, false, 1},
        ProbeCase{"MacWithoutReplyLeavesThemCleared",
                  kMac,
                  0,
                  true,
                  true,
                  false,
                  {std::nullopt, std::nullopt},
                  1,
                  false,
                  false,
                  2,
                  false},
        ProbeCase{"UnitWithoutIdentityClears",
                  kWin,
                  1,
                  false,
                  false,
                  true,
                  {Reply(2, 0x82, 4)},
                  2,
                  false,
                  false,
                  1}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- hello ----

struct HelloCase {
  const char* name;
  MaybeReply reply;
  bool ok;
  int identity;  // starts as 9
};

class HelloReplies : public EngineExchange, public ::testing::WithParamInterface<HelloCase> {};

// Hello writes the identity only when the greeting names a known tag; otherwise the starting 9 is
// left in place.
TEST_P(HelloReplies, JudgeHandshakeAndIdentity) {
  const HelloCase& c = GetParam();
  UpdateEngine& e = engine();
  wire.replies.push_back(c.reply);
  int identity = 9;
  EXPECT_EQ(e.Hello(0, &identity), c.ok);
  EXPECT_EQ(identity, c.identity);
}

// The NUL is appended as a char, so the tag lands after "hello"; a literal "hello\0..." turned
// into a std::string would stop at the NUL and lose the tag.
std::string tagged(const char* tag) {
  return std::string("hello") + '\0' + tag;
}

// Rows: the tag "i am CTGR" gives identity 4 and "i am CTFS" gives 1, while an unknown tag still
// succeeds and leaves 9. With the declared length 5 the tag lies outside the payload and is
// ignored. The handshake fails on a command with the 0x80 bit, on a different payload, with no
// reply, or with a length-5 head that has no bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, HelloReplies,
    ::testing::Values(HelloCase{"Plain", Reply(2, 0, 0, "hello"), true, 9},
                      HelloCase{"Grande", Reply(2, 0, 0, tagged("i am CTGR")), true, 4},
                      HelloCase{"Fullsize", Reply(2, 0, 0, tagged("i am CTFS")), true, 1},
                      HelloCase{"UnknownTag", Reply(2, 0, 0, tagged("i am CTXX")), true, 9},
                      HelloCase{"TagBeyondLength5", Reply(2, 0, 0, tagged("i am CTWD"), 5), true, 9},
                      HelloCase{"FlaggedCommand", Reply(2, 0x80, 0, "hello"), false, 9},
                      HelloCase{"OtherPayload", Reply(2, 0, 0, "howdy"), false, 9},
                      HelloCase{"NoReply", std::nullopt, false, 9},
                      HelloCase{"HeadWithoutPayload", Reply(2, 0, 0, "", 5), false, 9}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- start ----

struct StartCase {
  const char* name;
  MaybeReply reply;
  bool ok;
};

class StartReplies : public EngineExchange, public ::testing::WithParamInterface<StartCase> {};

// Success needs status 0 and a payload equal to the address sent; the command byte is not
// compared.
TEST_P(StartReplies, NeedStatusZeroAndTheEchoedAddress) {
  UpdateEngine& e = engine();
  wire.replies.push_back(GetParam().reply);
  EXPECT_EQ(e.Start(2, 0x08004000), GetParam().ok);
  // The request's bytes after its 10-byte head must be the address as 4 little-endian bytes,
  // whatever the reply was.
  EXPECT_EQ(Bytes(wire.written.back().begin() + 10, wire.written.back().end()), Le(0x08004000, 4));
}

// Only the status and the echoed address decide: 0x77 with the right address succeeds, and an
// address off by one or status 1 fails.
INSTANTIATE_TEST_SUITE_P(
    Table, StartReplies,
    ::testing::Values(StartCase{"Echo", Reply(2, 0x45, 0, Text(Le(0x08004000, 4))), true},
                      StartCase{"CommandNotExamined", Reply(2, 0x77, 0, Text(Le(0x08004000, 4))), true},
                      StartCase{"OtherAddress", Reply(2, 0x45, 0, Text(Le(0x08004001, 4))), false},
                      StartCase{"ErrorStatus", Reply(2, 0x45, 1, Text(Le(0x08004000, 4))), false},
                      StartCase{"NoReply", std::nullopt, false}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- data and end ----

struct DataCase {
  const char* name;
  MaybeReply reply;
  bool replied, accepted;
  uint32_t status;
};

class DataReplies : public EngineExchange, public ::testing::WithParamInterface<DataCase> {};

TEST_P(DataReplies, AreHandedToTheCaller) {
  const DataCase& c = GetParam();
  UpdateEngine& e = engine();
  wire.replies.push_back(c.reply);
  const uint8_t chunk[] = {'a', 'b', 'c'};
  // A reply is accepted only as command 2 without the 0x80 bit and with status 0; any other status
  // is handed back unchanged, e.g. 2 or 6.
  const DataReply reply = e.Data(0, chunk, 3);
  EXPECT_EQ(reply.replied, c.replied);
  EXPECT_EQ(reply.accepted(), c.accepted);
  EXPECT_EQ(reply.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(Table, DataReplies,
                         ::testing::Values(DataCase{"Ack", Reply(2, 2, 0), true, true, 0},
                                           DataCase{"ChecksumError", Reply(2, 2, 2), true, false, 2},
                                           DataCase{"FlashFailure", Reply(2, 2, 6), true, false, 6},
                                           DataCase{"FlaggedAck", Reply(2, 0x82, 0), true, false, 0},
                                           // Not the request's sequence number taken as a status.
                                           DataCase{"NoReply", std::nullopt, false, false, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// End reads exactly one reply, even one with command 0x55 and status 9, so the scripted bye stays
// unread.
TEST_F(EngineExchange, EndReadsOneReplyWhateverItIs) {
  UpdateEngine& e = engine();
  wire.replies = {Reply(2, 0x55, 9), Reply(2, 3, 0, "bye")};
  e.End(3);
  // For target 3 the written frame is these fixed 10 bytes, with no payload.
  EXPECT_EQ(wire.written.back(), (Bytes{1, 0x21, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}));
  EXPECT_EQ(wire.reads, 1);
}

// ---- total ----

enum class UnitSays { Own, Other, OwnWithHighWord, AsTarget1, AsTarget1WithHighWord, Nothing };

struct TotalCase {
  const char* name;
  EngineProfile profile;
  int target;
  UnitSays says;
  bool matches;
};

class TotalRules : public EngineExchange, public ::testing::WithParamInterface<TotalCase> {};

TEST_P(TotalRules, CompareHostAndUnitChecksums) {
  const TotalCase& c = GetParam();
  // Zero bytes make every block add 0xFFFF, so the block count shows.
  const Bytes data(3000, 0);
  // The host checksum for the case's own target, compared with the same data checksummed as for
  // target 1, which the second-try rows use.
  const uint32_t own = FileChecksum(data.data(), data.size(), c.target);
  const uint32_t asTarget1 = FileChecksum(data.data(), data.size(), 1);
  // If both sums were equal, the second-try rows could not show which block size the unit used.
  ASSERT_NE(own, asTarget1) << "the data must tell the block sizes apart";
  // Bit 40 lies above the low 32 bits, so it can only travel in the Mac profile's 8-byte reply.
  const uint64_t high = UINT64_C(1) << 40;
  uint64_t said = 0;
  switch (c.says) {
    case UnitSays::Own:
      said = own;
      break;
    case UnitSays::Other:
      said = own + 1;
      break;
    case UnitSays::OwnWithHighWord:
      said = own | high;
      break;
    case UnitSays::AsTarget1:
      said = asTarget1;
      break;
    case UnitSays::AsTarget1WithHighWord:
      said = asTarget1 | high;
      break;
    case UnitSays::Nothing:
      break;
  }
  // The Mac profile carries checksums in 8 bytes and Windows in 4, in both the request and the
  // reply.
  const int width = c.profile == kMac ? 8 : 4;
  UpdateEngine& e = engine(c.profile);
  if (c.says == UnitSays::Nothing) {
    wire.replies.push_back(std::nullopt);
  } else {
    // Command 4, status 0, with the unit's sum as a little-endian payload of the profile's width.
    wire.replies.push_back(Reply(2, 4, 0, Text(Le(said, width))));
  }
  const TotalResult result = e.Total(c.target, data.data(), data.size());

  const Bytes& sent = wire.written.back();
  // The request carries the host checksum, not the unit's.
  EXPECT_EQ(Bytes(sent.begin() + 10, sent.end()), Le(own, width));
  EXPECT_EQ(result.hostValue, own);
  EXPECT_EQ(result.replied, c.says != UnitSays::Nothing);
  // With no reply, unitValue stays 0, matching the zero-initialised said.
  EXPECT_EQ(result.unitValue, said);
  EXPECT_EQ(result.matches, c.matches);
}

// Windows target 2 also accepts a sum computed as for target 1, but target 5 does not. The Mac
// profile compares all 8 bytes against its own sum, yet its second try compares only the low 32
// bits, so the high bit does not stop a match there.
INSTANTIATE_TEST_SUITE_P(
    Table, TotalRules,
    ::testing::Values(TotalCase{"WinEqual", kWin, 0, UnitSays::Own, true},
                      TotalCase{"WinDifferent", kWin, 0, UnitSays::Other, false},
                      TotalCase{"WinKeyboardSecondTry", kWin, 2, UnitSays::AsTarget1, true},
                      TotalCase{"WinGd32KeyboardHasNoSecondTry", kWin, 5, UnitSays::AsTarget1, false},
                      TotalCase{"WinNoReply", kWin, 0, UnitSays::Nothing, false},
                      TotalCase{"MacEqual", kMac, 0, UnitSays::Own, true},
                      TotalCase{"MacComparesAllEightBytes", kMac, 0, UnitSays::OwnWithHighWord, false},
                      TotalCase{"MacSecondTryLow32Bits", kMac, 2, UnitSays::AsTarget1WithHighWord, true},
                      TotalCase{"MacNoReply", kMac, 3, UnitSays::Nothing, false}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- bye ----

struct ByeCase {
  const char* name;
  MaybeReply reply;
  bool ok;
};

class ByeReplies : public EngineExchange, public ::testing::WithParamInterface<ByeCase> {};

// Bye closes the link in every row, including the failing ones: the wire is shut and linkKind()
// reads "none".
TEST_P(ByeReplies, JudgeAndAlwaysClose) {
  UpdateEngine& e = engine();
  wire.replies.push_back(GetParam().reply);
  EXPECT_EQ(e.Bye(0), GetParam().ok);
  EXPECT_FALSE(wire.open);
  EXPECT_STREQ(e.linkKind(), "none");
}

// Success needs command 3 without the 0x80 bit and the payload exactly "bye".
INSTANTIATE_TEST_SUITE_P(Table, ByeReplies,
                         ::testing::Values(ByeCase{"Bye", Reply(2, 3, 0, "bye"), true},
                                           ByeCase{"FlaggedCommand", Reply(2, 0x83, 0, "bye"), false},
                                           ByeCase{"OtherPayload", Reply(2, 3, 0, "bya"), false},
                                           ByeCase{"NoReply", std::nullopt, false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace corvantide

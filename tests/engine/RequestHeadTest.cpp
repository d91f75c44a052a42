// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "engine/UpdateEngine.h"
#include "package/Checksum.h"
#include "tests/engine/ScriptedLink.h"

namespace corvantide {
namespace {

using testkit::Bytes;
using testkit::Reply;
using testkit::ScriptedFactory;
using testkit::ScriptedWire;

// The request kinds the parameterised test drives; run turns each into one engine call with fixed
// arguments.
enum class Exchange { Hello, Start, Data, End, Total, Bye };

// The expected shape of one request: the command code before the target's flag is ORed in, and the
// payload length the head must declare.
struct ExchangeShape {
  Exchange exchange;
  uint8_t code;
  int payloadLength;
};

// End reuses CMD_DATA with an empty payload; the other lengths match run's arguments: "hello", a
// four-byte address, "abc", a four-byte checksum and "bye".
const ExchangeShape kShapes[] = {
    {Exchange::Hello, CMD_HELLO, 5}, {Exchange::Start, CMD_BURN, 4},  {Exchange::Data, CMD_DATA, 3},
    {Exchange::End, CMD_DATA, 0},    {Exchange::Total, CMD_TOTAL, 4}, {Exchange::Bye, CMD_BYE, 3},
};

// The target flag each target id's requests carry.
const uint8_t kFlagOfTarget[] = {
    0, FLAG_SUB_BOARD, FLAG_KEYBOARD, FLAG_SECOND_BOARD, FLAG_SUB_BOARD, FLAG_KEYBOARD};

// Data and Total both send the same three bytes, so the lengths listed in kShapes hold for every
// target.
void run(UpdateEngine& engine, Exchange exchange, int target) {
  static const uint8_t abc[] = {'a', 'b', 'c'};
  switch (exchange) {
    case Exchange::Hello:
      engine.Hello(target);
      break;
    case Exchange::Start:
      engine.Start(target, 0x08010000);
      break;
    case Exchange::Data:
      engine.Data(target, abc, 3);
      break;
    case Exchange::End:
      engine.End(target);
      break;
    case Exchange::Total:
      engine.Total(target, abc, 3);
      break;
    case Exchange::Bye:
      engine.Bye(target);
      break;
  }
}

class EngineRequests : public ::testing::Test {
 protected:
  // SessionState is a process-wide singleton holding the sequence counter, so each test resets it
  // rather than inherit the previous test's numbers.
  void SetUp() override { SessionState::instance().reset(); }

  // An engine whose probe learned the given protocol version.
  std::unique_ptr<UpdateEngine> probed(int version, int target = 0) {
    auto engine = std::make_unique<UpdateEngine>(ScriptedFactory(wire));
    engine->open();
    // The reply's first byte is the version the probe learns; command 3 and the "bye" payload echo
    // the probe request.
    wire.replies.push_back(Reply(static_cast<uint8_t>(version), 3, 0, "bye"));
    engine->Probe(target);
    return engine;
  }

  // A fixture member, so it outlives every engine probed hands out, whose scripted links write
  // into it.
  ScriptedWire wire;
};

class RequestHeads : public EngineRequests,
                     public ::testing::WithParamInterface<std::tuple<ExchangeShape, int>> {};

TEST_P(RequestHeads, CarryFlagLengthSequenceAndHeadChecksum) {
  const auto [shape, target] = GetParam();
  auto engine = probed(2);
  run(*engine, shape.exchange, target);

  const Bytes& sent = wire.written.back();
  // A ten-byte head precedes the payload; Bye, for example, is 13 bytes.
  ASSERT_EQ(sent.size(), 10u + shape.payloadLength);
  EXPECT_EQ(sent[0], 2);
  EXPECT_EQ(sent[1], shape.code | kFlagOfTarget[target]);
  EXPECT_EQ(ReadLe16(&sent[2]), shape.payloadLength);
  EXPECT_EQ(ReadLe32(&sent[4]), 1u) << "the first request after a probe carries sequence 1";
  // The version 2 checksum: the payload's checksum plus that of head bytes 0..7, kept to 16 bits;
  // bytes 8..9 are not part of the sum.
  const uint32_t expected = PacketChecksum(&sent[10], shape.payloadLength) + PacketChecksum(sent.data(), 8);
  EXPECT_EQ(ReadLe16(&sent[8]), expected & 0xFFFF);
}

// Six shapes across targets 0..5 give 36 cases.
INSTANTIATE_TEST_SUITE_P(EveryCommandAndTarget, RequestHeads,
                         ::testing::Combine(::testing::ValuesIn(kShapes), ::testing::Range(0, 6)));

TEST_F(EngineRequests, ProbeIsVersionOneWithSequenceZeroAndRestartsTheCounter) {
  // A stale counter must not reach the probe: it still goes out as sequence 0, and the counter
  // afterwards reads 1.
  SessionState::instance().sequenceCounter = 40;
  auto engine = probed(2, 1);
  // Version 1 even though the reply will announce 2; the command byte carries target 1's flag, and
  // the checksum covers "bye" alone.
  const Bytes expected = {1, 0x83, 3, 0, 0, 0, 0, 0, 0x86, 0x38, 'b', 'y', 'e'};
  EXPECT_EQ(wire.written.front(), expected);
  EXPECT_EQ(SessionState::instance().sequenceCounter, 1u);
}

TEST_F(EngineRequests, VersionOneRequestsCarryThePayloadChecksumOnly) {
  auto engine = probed(1);
  engine->Hello(0);
  const Bytes& hello = wire.written.back();
  EXPECT_EQ(hello[0], 1);
  // With version 1 the checksum is that of "hello" only, with no head part; the empty End that
  // follows yields 0xFFFF.
  EXPECT_EQ(ReadLe16(&hello[8]), 0xBC2D);
  engine->End(0);
  EXPECT_EQ(ReadLe16(&wire.written.back()[8]), 0xFFFF);
}

TEST_F(EngineRequests, EveryRequestTakesTheNextSequenceNumberResendsIncluded) {
  auto engine = probed(2);
  const uint8_t chunk[] = {1, 2};
  engine->Hello(0);
  engine->Start(0, 0);
  engine->Data(0, chunk, 2);
  engine->Data(0, chunk, 2);
  engine->End(0);
  std::vector<uint32_t> sequences;
  for (const Bytes& sent : wire.written) sequences.push_back(ReadLe32(&sent[4]));
  // The probe takes 0 and each later request the next number; the repeated Data gets its own
  // number rather than reusing the first one's.
  EXPECT_EQ(sequences, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace corvantide

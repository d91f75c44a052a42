// SPDX-License-Identifier: GPL-3.0-or-later
// Whole session packets written out byte by byte from the packet layout, with
// checksums worked out by hand: the engine must write exactly these requests
// and read these replies as stated. The simulated unit builds its packets
// with the same code as the engine, so only fixed bytes catch a fault that
// both ends would share.
#include <gtest/gtest.h>

#include "engine/UpdateEngine.h"
#include "tests/engine/ScriptedLink.h"

namespace corvantide {
namespace {

using testkit::Bytes;
using testkit::ScriptedFactory;
using testkit::ScriptedWire;

// Byte tables keep one field to a line.
// clang-format off

// The probe, always protocol version 1 and sequence 0: no head part in its
// checksum.
const Bytes kProbe = {
    1,                       // version
    CMD_BYE,                 // command, main board (no flag)
    0x03, 0x00,              // length 3
    0x00, 0x00, 0x00, 0x00,  // sequence 0
    0x86, 0x38,              // checksum of "bye", 0x3886
    'b', 'y', 'e',           // payload
};

// The probe's reply: protocol version 2.
const Bytes kProbeReply = {
    2,                       // version
    CMD_BYE,                 // command
    0x03, 0x00,              // length 3
    0x00, 0x00, 0x00, 0x00,  // status 0
    0x00, 0x00,              // checksum, not examined
    'b', 'y', 'e',           // payload
};

enum class Exchange { Hello, Start, Data, End, Total, Bye };

struct RequestVector {
  const char* name;
  Exchange exchange;
  int target;
  const Bytes& request;  // what the engine must write, as the first request after the probe
};

// Version 2 requests: the checksum adds the checksum of head bytes 0..7 to
// that of the payload, modulo 65536.
const Bytes kHello = {
    2,                       // version learned by the probe
    CMD_HELLO,               // command, main board
    0x05, 0x00,              // length 5
    0x01, 0x00, 0x00, 0x00,  // sequence 1: the first after a probe
    0x2C, 0xB4,              // 0xBC2D ("hello") + 0xF7FF (head) = 0xB42C
    'h', 'e', 'l', 'l', 'o',
};
const Bytes kStartKeyboard = {
    2,                        // version
    CMD_BURN | FLAG_KEYBOARD,  // command 0x45
    0x04, 0x00,               // length 4
    0x01, 0x00, 0x00, 0x00,   // sequence 1
    0xB1, 0xF7,               // 0xFEF7 (payload) + 0xF8BA (head) = 0xF7B1
    0x00, 0x00, 0x01, 0x08,   // flash address 0x08010000
};
const Bytes kData = {
    2,                       // version
    CMD_DATA,                // command
    0x03, 0x00,              // length 3
    0x01, 0x00, 0x00, 0x00,  // sequence 1
    0x9B, 0x35,              // 0x3B9D ("abc") + 0xF9FE (head) = 0x359B
    'a', 'b', 'c',
};
const Bytes kEndSecondBoard = {
    2,                            // version
    CMD_DATA | FLAG_SECOND_BOARD,  // command 0x21
    0x00, 0x00,                   // length 0
    0x01, 0x00, 0x00, 0x00,       // sequence 1
    0xDD, 0xFC,                   // 0xFFFF (no bytes) + 0xFCDE (head) = 0xFCDD
};
const Bytes kTotal = {
    2,                       // version
    CMD_TOTAL,               // command
    0x04, 0x00,              // length 4
    0x01, 0x00, 0x00, 0x00,  // sequence 1
    0xBF, 0x5B,              // 0x62C4 (payload) + 0xF8FB (head) = 0x5BBF
    0x9D, 0x3B, 0x00, 0x00,  // whole-component checksum of "abc": 0x3B9D
};
const Bytes kBye = {
    2,                       // version
    CMD_BYE,                 // command
    0x03, 0x00,              // length 3
    0x01, 0x00, 0x00, 0x00,  // sequence 1
    0x82, 0x32,              // 0x3886 ("bye") + 0xF9FC (head) = 0x3282
    'b', 'y', 'e',
};
// clang-format on

const RequestVector kRequests[] = {
    {"hello", Exchange::Hello, 0, kHello}, {"start, keyboard controller", Exchange::Start, 2, kStartKeyboard},
    {"data", Exchange::Data, 0, kData},    {"end, second main board", Exchange::End, 3, kEndSecondBoard},
    {"total", Exchange::Total, 0, kTotal}, {"bye", Exchange::Bye, 0, kBye},
};

class SessionVectors : public ::testing::Test {
 protected:
  void SetUp() override { SessionState::instance().reset(); }

  // An engine after a probe whose reply said protocol version 2.
  std::unique_ptr<UpdateEngine> probed(int target = 0) {
    auto engine = std::make_unique<UpdateEngine>(ScriptedFactory(wire));
    engine->open();
    wire.replies.push_back(kProbeReply);
    engine->Probe(target);
    return engine;
  }

  ScriptedWire wire;
};

TEST_F(SessionVectors, ProbeIsWrittenAsLaidOut) {
  probed();
  ASSERT_FALSE(wire.written.empty());
  EXPECT_EQ(wire.written.front(), kProbe);
}

TEST_F(SessionVectors, RequestsAreWrittenAsLaidOut) {
  static const uint8_t abc[] = {'a', 'b', 'c'};
  for (const RequestVector& vector : kRequests) {
    SCOPED_TRACE(vector.name);
    wire.written.clear();
    auto engine = probed(vector.target);
    switch (vector.exchange) {
      case Exchange::Hello:
        engine->Hello(vector.target);
        break;
      case Exchange::Start:
        engine->Start(vector.target, 0x08010000);
        break;
      case Exchange::Data:
        engine->Data(vector.target, abc, 3);
        break;
      case Exchange::End:
        engine->End(vector.target);
        break;
      case Exchange::Total:
        engine->Total(vector.target, abc, 3);
        break;
      case Exchange::Bye:
        engine->Bye(vector.target);
        break;
    }
    ASSERT_EQ(wire.written.size(), 2u);
    EXPECT_EQ(wire.written.back(), vector.request);
  }
}

// clang-format off
TEST_F(SessionVectors, RepliesAreReadAsLaidOut) {
  auto engine = probed();

  wire.replies.push_back(Bytes{
      2,                       // version
      CMD_HELLO,               // command: exactly 0, no flag
      0x0F, 0x00,              // length 15
      0x00, 0x00, 0x00, 0x00,  // status 0
      0x00, 0x00,              // checksum, not examined
      'h', 'e', 'l', 'l', 'o',  // packet bytes 10..14
      0x00,                    // byte 15, not examined
      'i', ' ', 'a', 'm', ' ', 'C', 'T', 'G', 'R',  // identity, bytes 16..24
  });
  int identity = 0;
  EXPECT_TRUE(engine->Hello(0, &identity));
  EXPECT_EQ(identity, 4) << "the Grande";

  wire.replies.push_back(Bytes{
      2, CMD_BURN, 0x04, 0x00,  // version, command (not examined), length 4
      0x00, 0x00, 0x00, 0x00,   // status 0
      0x00, 0x00,               // checksum
      0x00, 0x00, 0x01, 0x08,   // the flash address echoed
  });
  EXPECT_TRUE(engine->Start(0, 0x08010000));

  static const uint8_t abc[] = {'a', 'b', 'c'};
  wire.replies.push_back(Bytes{
      2, CMD_ACK, 0x00, 0x00,  // version, command: an acknowledgement, length 0
      0x00, 0x00, 0x00, 0x00,  // status 0
      0x00, 0x00,              // checksum
  });
  EXPECT_TRUE(engine->Data(0, abc, 3).accepted());
  wire.replies.push_back(Bytes{
      2, CMD_ACK, 0x00, 0x00,  // version, command, length 0
      0x02, 0x00, 0x00, 0x00,  // status 2: "Checksum error."
      0x00, 0x00,              // checksum
  });
  const DataReply refused = engine->Data(0, abc, 3);
  EXPECT_FALSE(refused.accepted());
  EXPECT_EQ(refused.status, 2u);

  wire.replies.push_back(Bytes{
      2, CMD_TOTAL, 0x04, 0x00,  // version, command, length 4
      0x00, 0x00, 0x00, 0x00,    // status 0
      0x00, 0x00,                // checksum
      0x9D, 0x3B, 0x00, 0x00,    // the unit's checksum, 0x3B9D
  });
  const TotalResult total = engine->Total(0, abc, 3);
  EXPECT_TRUE(total.matches);
  EXPECT_EQ(total.unitValue, 0x3B9Du);

  wire.replies.push_back(Bytes{
      2, CMD_BYE, 0x03, 0x00,  // version, command: exactly 3, length 3
      0x00, 0x00, 0x00, 0x00,  // status 0
      0x00, 0x00,              // checksum
      'b', 'y', 'e',
  });
  EXPECT_TRUE(engine->Bye(0));
}

// clang-format on

TEST_F(SessionVectors, ProbeReplyOfAGd32SubBoard) {
  auto engine = std::make_unique<UpdateEngine>(ScriptedFactory(wire));
  engine->open();
  wire.replies.push_back(Bytes{
      3,                         // version 3
      CMD_ACK | FLAG_SUB_BOARD,  // command 0x82
      0x00, 0x00,                // length 0
      0x04, 0x00, 0x00, 0x00,    // status 4
      0x00, 0x00,                // checksum
  });
  engine->Probe(1);
  EXPECT_TRUE(SessionState::instance().subBoardIsGd32);
  EXPECT_EQ(engine->targetVersion(), 3);
  EXPECT_EQ(wire.written.size(), 1u) << "the probe ends at this reply";
}

}  // namespace
}  // namespace corvantide

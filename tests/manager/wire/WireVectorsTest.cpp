// SPDX-License-Identifier: GPL-3.0-or-later
// Whole system-exclusive messages written out from the frame layout, with
// their checksums and Base64 texts worked out by hand: the queue must send
// exactly these and take them in as stated. The simulated unit frames with
// the same Base64, CRC-32 and slice code as the manager, so only fixed bytes
// catch a fault that both ends would share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manager/protocol/SysExLink.h"
#include "manager/wire/CommandCodes.h"
#include "tests/manager/wire/LinkTestSupport.h"

namespace corvantide {
namespace {

using testkit::Bytes;

// One frame: the fixed head, the Base64 text of the packet, the end byte.
struct FrameVector {
  Bytes packet;      // checksum (CRC-32/JAMCRC of the payload, little-endian), then the payload
  std::string text;  // Base64 of the packet
};

Bytes frameBytes(const FrameVector& vector) {
  Bytes frame;
  frame.reserve(6 + vector.text.size() + 1);
  for (uint8_t byte : {
           0xF0,              // start of system exclusive
           0x00, 0x20, 0x2B,  // manufacturer
           0x00, 0x6F,        // model
       })
    frame.push_back(byte);
  // (Byte by byte: GCC 12 at -O2 takes an insert of the text after the
  // head for a write out of bounds, -Warray-bounds.)
  for (char c : vector.text) frame.push_back(static_cast<uint8_t>(c));
  frame.push_back(0xF7);  // end of system exclusive
  return frame;
}

Bytes payloadOf(const FrameVector& vector) {
  return Bytes(vector.packet.begin() + 4, vector.packet.end());
}

// A request: the names of bank 3.
const FrameVector kGetPatchList = {
    {
        0x39, 0xA3, 0x33, 0x9A,    // checksum 0x9A33A339
        REQ_GET_PATCH_LIST, 0x00,  // code 2
        0x03,                      // bank code
    },
    "OaMzmgIAAw==",
};

// A request: two favourites, 0x0102 and 0x8001.
const FrameVector kSetFav = {
    {
        0x6A, 0x2D, 0x89, 0x28,  // checksum 0x28892D6A
        REQ_SET_FAV, 0x00,       // code 30
        0x02, 0x01,              // 0x0102
        0x01, 0x80,              // 0x8001
    },
    "ai2JKB4AAgEBgA==",
};

// A request: slot 5 of bank 1 renamed "Pad".
const FrameVector kRename = {
    {
        0x73, 0x66, 0x47, 0x01,    // checksum 0x01476673
        REQ_SET_PATCH_NAME, 0x00,  // code 8
        0x01,                      // bank code
        0x05,                      // slot
        'P', 'a', 'd',             // name, no terminator
    },
    "c2ZHAQgAAQVQYWQ=",
};

// The confirmation of that rename.
const FrameVector kRenameConfirmed = {
    {
        0xA7, 0xAA, 0xC2, 0xCA,     // checksum 0xCAC2AAA7
        RESP_SET_PATCH_NAME, 0x00,  // code 9
        0x01,                       // bank code
        0x05,                       // slot
    },
    "p6rCygkAAQU=",
};

// A slice that carries a whole request by itself: burn to flash.
const FrameVector kBurnInOneSlice = {
    {
        0xB8, 0x02, 0xDE, 0xB4,  // checksum 0xB4DE02B8
        REQ_DATA_SLICE, 0x00,    // code 22
        0x00,                    // slice index
        0x01,                    // slice count
        REQ_BURN_PATCH, 0x00,    // the carried payload: code 20
    },
    "uALetBYAAAEUAA==",
};

// Its acknowledgement.
const FrameVector kSliceAck = {
    {
        0x53, 0x7F, 0x72, 0x64,  // checksum 0x64727F53
        RESP_DATA_SLICE, 0x00,   // code 23
        0x00,                    // slice index
        0x01,                    // slice count
    },
    "U39yZBcAAAE=",
};

// The manager's fixed answer to a burn request that reaches it.
const FrameVector kBurnAnswer = {
    {
        0x14, 0x0B, 0x93, 0x89,  // checksum 0x89930B14
        RESP_BURN_PATCH, 0x00,   // code 21, no arguments
    },
    "FAuTiRUA",
};

class WireVectors : public ::testing::Test {
 protected:
  WireVectors() { link.framer().setOutput(&output); }

  // Hands the frame's text to the framer as the MIDI input does.
  int receive(const FrameVector& vector) { return link.framer().RecvSysEx(vector.text.c_str()); }

  testkit::ScratchLog log;
  testkit::RecordingOutput output;
  SysExLink link;
};

TEST_F(WireVectors, RequestsAreSentAsLaidOut) {
  static const uint16_t favourites[] = {0x0102, 0x8001};
  const struct {
    const char* name;
    int (*encode)(SysExLink&);
    const FrameVector& vector;
  } cases[] = {
      {"patch list", [](SysExLink& l) { return l.EncodeGetPatchList(3); }, kGetPatchList},
      {"favourites", [](SysExLink& l) { return l.EncodeSetFav(favourites, 2); }, kSetFav},
      {"rename", [](SysExLink& l) { return l.EncodeRename(1, 5, "Pad", 3); }, kRename},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    output.frames.clear();
    ASSERT_EQ(c.encode(link), 0);
    link.queue().tick(100);
    ASSERT_EQ(output.frames.size(), 1u);
    EXPECT_EQ(output.frames[0], frameBytes(c.vector));
    link.queue().ClearQueue();
  }
}

TEST_F(WireVectors, FramesDecodeToTheirPayloads) {
  for (const FrameVector* vector :
       {&kGetPatchList, &kSetFav, &kRename, &kRenameConfirmed, &kBurnInOneSlice, &kSliceAck, &kBurnAnswer}) {
    SCOPED_TRACE(vector->text);
    EXPECT_EQ(testkit::payloadOf(frameBytes(*vector)), payloadOf(*vector));
  }
}

TEST_F(WireVectors, AConfirmationRetiresItsRequest) {
  ASSERT_EQ(link.EncodeRename(1, 5, "Pad", 3), 0);
  link.queue().tick(100);
  ASSERT_EQ(link.queue().queuedCount(), 1);
  EXPECT_EQ(receive(kRenameConfirmed), 0);
  EXPECT_EQ(link.queue().queuedCount(), 0);
}

TEST_F(WireVectors, ASliceIsAnsweredAndAcknowledged) {
  EXPECT_EQ(receive(kBurnInOneSlice), 0);
  // The reassembled request is handled before its last slice is acknowledged.
  ASSERT_EQ(output.frames.size(), 2u);
  EXPECT_EQ(output.frames[0], frameBytes(kBurnAnswer));
  EXPECT_EQ(output.frames[1], frameBytes(kSliceAck));
}

TEST_F(WireVectors, DamagedFramesAreDroppedWithTheirReason) {
  const FrameVector badChecksum = {{}, "OaMzmwIAAw=="};  // kGetPatchList with checksum byte 3 0x9A -> 0x9B
  EXPECT_LT(receive(badChecksum), 0);
  EXPECT_TRUE(log.contains("crc32 checksum error!"));

  const FrameVector fiveBytes = {{}, "XnHzwwI="};  // 5E 71 F3 C3 (checksum of one byte), 02: too short
  EXPECT_LT(receive(fiveBytes), 0);
  EXPECT_TRUE(log.contains("length not correct!"));
  EXPECT_TRUE(output.frames.empty()) << "nothing is sent back";
}

}  // namespace
}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <numeric>

#include "manager/wire/SysExMessageQueue.h"
#include "tests/manager/wire/LinkTestSupport.h"

namespace corvantide {
namespace {

using testkit::Bytes;
using testkit::frameOf;
using testkit::packetText;

// Counts up from 0 in each byte, wrapping past 255 because the bytes are uint8_t. With at least
// two bytes, byte 0 becomes the code (6 by default) and byte 1 becomes 0, as in a real payload's
// first two bytes.
Bytes payloadOfLength(int length, int code = 6) {
  Bytes payload(static_cast<size_t>(length));
  std::iota(payload.begin(), payload.end(), uint8_t{0});
  if (length >= 2) {
    payload[0] = static_cast<uint8_t>(code);
    payload[1] = 0;
  }
  return payload;
}

class Frame : public ::testing::Test {
 protected:
  Frame() { framer.setOutput(&output); }

  // Sends a payload, acknowledging every slice the framer puts out, and
  // returns the payloads of the frames in order.
  std::vector<Bytes> sendAcknowledged(const Bytes& payload) {
    // SendRecord puts out only the first slice. Each later slice goes out only once the one before
    // it is acknowledged.
    MessageRecord* record = framer.AllocRecord(payload.data(), static_cast<int>(payload.size()));
    EXPECT_NE(record, nullptr);
    framer.SendRecord(record);
    // The loop bound is read again on every turn, so a slice that an acknowledgement pushes out is
    // seen and acknowledged in the same loop. A payload short enough for one plain frame has no
    // code 22 and gets no acknowledgement. Each acknowledgement echoes the slice's index and
    // count, and RecvSliceAck is given only those two bytes.
    for (size_t seen = 0; seen < output.frames.size(); ++seen) {
      const Bytes slice = testkit::payloadOf(output.frames[seen]);
      if (slice.size() >= 4 && slice[0] == 22) {
        const Bytes ack = {23, 0, slice[2], slice[3]};
        framer.RecvSliceAck(ack.data() + 2, 2);
      }
    }
    framer.FreeRecord(record);
    return output.payloads();
  }

  testkit::ScratchLog log;
  testkit::RecordingOutput output;
  SysExFramer framer;
};

// Pairs a payload length with the record capacity it should be given and the slicing expected on
// the wire.
struct SendCase {
  int length;
  int capacity;                // of the record the payload lands in
  std::vector<int> sliceData;  // data bytes per slice; empty: one frame
};

class FrameSend : public Frame, public ::testing::WithParamInterface<SendCase> {};

// Payloads of up to 4 bytes take a record of capacity 4, and longer ones take capacity 4100. Up to
// 128 bytes go as one plain frame. From 129 bytes on, the payload is cut into data slices of 128
// bytes, each behind the four bytes {22, 0, index, count}. For example, 129 bytes give slices of
// 128 and 1, and 4096 bytes give 32 slices of 128.
TEST_P(FrameSend, PoolAndSlicing) {
  const auto& c = GetParam();
  const Bytes payload = payloadOfLength(c.length);
  MessageRecord* record = framer.AllocRecord(payload.data(), c.length);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->capacity, c.capacity);
  framer.FreeRecord(record);

  const auto sent = sendAcknowledged(payload);
  if (c.sliceData.empty()) {
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], payload);
    return;
  }
  ASSERT_EQ(sent.size(), c.sliceData.size());
  Bytes joined;
  for (size_t i = 0; i < sent.size(); ++i) {
    ASSERT_EQ(sent[i].size(), c.sliceData[i] + 4u);
    EXPECT_EQ(sent[i][0], 22);
    EXPECT_EQ(sent[i][2], i);
    EXPECT_EQ(sent[i][3], c.sliceData.size());
    joined.insert(joined.end(), sent[i].begin() + 4, sent[i].end());
  }
  EXPECT_EQ(joined, payload);
}

INSTANTIATE_TEST_SUITE_P(Lengths, FrameSend,
                         ::testing::Values(SendCase{1, 4, {}}, SendCase{4, 4, {}}, SendCase{5, 4100, {}},
                                           SendCase{128, 4100, {}}, SendCase{129, 4100, {128, 1}},
                                           SendCase{256, 4100, {128, 128}},
                                           SendCase{4096, 4100, std::vector<int>(32, 128)}));

// A code 20 record gets a 30000 timeout, while the code 4 record gets 5000. SendFrame writes
// exactly the bytes frameOf builds and stores the payload's Crc32Jam in the record.
TEST_F(Frame, FrameBytesAndTimeouts) {
  const Bytes burn = {20, 0};
  MessageRecord* record = framer.AllocRecord(burn.data(), 2);
  EXPECT_EQ(record->timeout, 30000);
  EXPECT_EQ(record->countdown, 0);
  framer.SendFrame(record);
  EXPECT_EQ(output.frames.at(0), frameOf(burn));
  EXPECT_EQ(record->checksum, Crc32Jam(burn.data(), 2));

  const Bytes other = {4, 0, 1, 2};
  EXPECT_EQ(framer.AllocRecord(other.data(), 4)->timeout, 5000);
}

// 4097 bytes would need 33 slices of 128, more than the 32 allowed, so SendRecord returns -1 and
// nothing goes out.
TEST_F(Frame, PayloadOverThirtyTwoSlicesIsNotSent) {
  const Bytes payload = payloadOfLength(4097);
  MessageRecord* record = framer.AllocRecord(payload.data(), 4097);
  EXPECT_EQ(framer.SendRecord(record), -1);
  EXPECT_TRUE(output.frames.empty());
}

// 300 bytes make slices of 128, 128 and 44. An acknowledgement brings out the next slice only when
// its index is the current slice and index + 1 is below the record's count. After slice 1 goes
// out, a repeated acknowledgement of slice 0 no longer names the current slice.
TEST_F(Frame, AcknowledgementPacing) {
  const Bytes payload = payloadOfLength(300);  // three slices
  MessageRecord* record = framer.AllocRecord(payload.data(), 300);
  framer.SendRecord(record);
  ASSERT_EQ(output.frames.size(), 1u);
  const auto ack = [&](uint8_t index, uint8_t count) {
    const uint8_t args[2] = {index, count};
    framer.RecvSliceAck(args, 2);
  };
  ack(1, 3);  // not the current slice
  ack(0, 1);  // count says there is no next slice
  EXPECT_EQ(output.frames.size(), 1u);
  ack(0, 3);
  EXPECT_EQ(output.frames.size(), 2u);
  ack(0, 3);  // the same acknowledgement again sends nothing
  EXPECT_EQ(output.frames.size(), 2u);
  ack(1, 3);
  ack(2, 3);  // the last slice: nothing follows
  EXPECT_EQ(output.frames.size(), 3u);
}

// ClearQueue, on a queue built over the same framer, drops the request in flight, so a later
// acknowledgement of slice 0 finds nothing to continue.
TEST_F(Frame, ClearedRequestStopsItsSlices) {
  const Bytes payload = payloadOfLength(300);
  MessageRecord* record = framer.AllocRecord(payload.data(), 300);
  framer.SendRecord(record);
  SysExMessageQueue requests(framer);
  requests.ClearQueue();
  const uint8_t args[2] = {0, 3};
  framer.RecvSliceAck(args, 2);
  EXPECT_EQ(output.frames.size(), 1u);
}

// A packet of n bytes: a good checksum over n - 4 payload bytes.
std::string packetOfLength(int n) {
  // packetText puts 4 checksum bytes in front of the payload, so an n-byte packet needs n - 4
  // payload bytes. For example, n = 6 gives a 2-byte payload.
  Bytes payload(static_cast<size_t>(n - 4), 0);
  payload[0] = 1;  // a bank-list response: no record stays behind
  return packetText(payload);
}

struct LengthCase {
  int packet;
  bool accepted;
};

class FrameReceiveLength : public Frame, public ::testing::WithParamInterface<LengthCase> {};

// Packets of 6 to 512 bytes are accepted with 0. Packets of 5 and 513 bytes get -1 and the log
// line. In both cases no record stays in use.
TEST_P(FrameReceiveLength, Limits) {
  const auto& c = GetParam();
  EXPECT_EQ(framer.RecvSysEx(packetOfLength(c.packet).c_str()), c.accepted ? 0 : -1);
  EXPECT_EQ(log.contains("length not correct!"), !c.accepted);
  EXPECT_EQ(framer.recordsInUse(), 0);
}

INSTANTIATE_TEST_SUITE_P(Packets, FrameReceiveLength,
                         ::testing::Values(LengthCase{5, false}, LengthCase{6, true}, LengthCase{512, true},
                                           LengthCase{513, false}));

TEST_F(Frame, ChecksumMismatchIsDropped) {
  const Bytes payload = {1, 0, 'A', 0};
  // Passing false flips the lowest checksum bit, so the text decodes but fails the CRC comparison.
  EXPECT_EQ(framer.RecvSysEx(packetText(payload, false).c_str()), -1);
  EXPECT_TRUE(log.contains("crc32 checksum error!"));
}

TEST_F(Frame, HeaderTest) {
  const Bytes good = frameOf({0, 0});  // a bank-list request: the test responder answers it
  EXPECT_TRUE(framer.RecvMidiMessage(good.data(), good.size()));
  EXPECT_EQ(output.frames.size(), 1u);

  // Byte 2 and byte 5 of the head are changed one at a time. The seven-byte message is a bare head
  // plus the end byte, with no text at all.
  Bytes otherMaker = good;
  otherMaker[2] = 0x21;
  Bytes otherModel = good;
  otherModel[5] = 0x70;
  const Bytes seven = {0xF0, 0x00, 0x20, 0x2B, 0x00, 0x6F, 0xF7};
  Bytes tooLong(6 + 4096 + 1, 'A');  // a text with no room left for its terminator
  std::copy(good.begin(), good.begin() + 6, tooLong.begin());
  tooLong.back() = 0xF7;
  for (const Bytes& ignored : {otherMaker, otherModel, seven, tooLong})
    EXPECT_FALSE(framer.RecvMidiMessage(ignored.data(), ignored.size()));
  EXPECT_EQ(output.frames.size(), 1u);
  EXPECT_EQ(log.text(), "") << "ignored messages leave no line";
}

// Slices from the unit: the payload a patch response would carry.
class FrameReassembly : public Frame {
 protected:
  // Wraps the data behind {22, 0, index, count} and feeds it in as a received packet with a good
  // checksum.
  void slice(uint8_t index, uint8_t count, const Bytes& data) {
    Bytes payload = {22, 0, index, count};
    payload.insert(payload.end(), data.begin(), data.end());
    framer.RecvSysEx(packetText(payload).c_str());
  }
  // Keeps only the four-byte payloads with code 23, which are the slice acknowledgements the
  // framer sends back.
  std::vector<Bytes> acks() const {
    std::vector<Bytes> all;
    for (const auto& p : output.payloads())
      if (p.size() == 4 && p[0] == 23) all.push_back(p);
    return all;
  }
};

TEST_F(FrameReassembly, InOrderSlicesAreJoinedAndAcknowledged) {
  // A bank-list response split over two slices: the test responder stays quiet
  // and the joined payload is handed on like a single frame.
  Bytes whole(200, 'x');
  whole[0] = 1;
  whole[1] = 0;
  slice(0, 2, Bytes(whole.begin(), whole.begin() + 128));
  slice(1, 2, Bytes(whole.begin() + 128, whole.end()));
  EXPECT_EQ(acks(), (std::vector<Bytes>{{23, 0, 0, 2}, {23, 0, 1, 2}}));
  EXPECT_EQ(framer.recordsInUse(), 0);
}

// The expected counts trace as follows. Slice 0 is acknowledged (1), and slice 2 arriving early is
// dropped. The repeated slice 0 restarts and is acknowledged (2), and slice 2 is dropped again.
// Slices 1 and 2 then arrive in order and are acknowledged (4).
TEST_F(FrameReassembly, GapsAndRestarts) {
  const Bytes data(128, 7);
  slice(0, 3, data);
  slice(2, 3, data);  // slice 1 missing: dropped, not acknowledged
  EXPECT_EQ(acks().size(), 1u);
  slice(0, 3, data);  // a new slice 0 restarts
  slice(2, 3, data);
  EXPECT_EQ(acks().size(), 2u);
  slice(1, 3, data);
  slice(2, 3, data);
  EXPECT_EQ(acks().size(), 4u);
}

// A count of 33 or 0 is refused for every index, while 32 slices with count 32 are all
// acknowledged. Index 32 is out of range. A 129-byte slice at index 31 would end at 31 * 128 + 129
// = 4097, one byte past 4096.
TEST_F(FrameReassembly, SlicesOutsideTheBufferAreDropped) {
  const Bytes data(128, 7);
  for (int i = 0; i < 32; ++i) slice(static_cast<uint8_t>(i), 33, data);  // count above 32
  slice(0, 0, data);                                                      // count 0
  for (int i = 0; i < 32; ++i) slice(static_cast<uint8_t>(i), 32, data);
  const size_t accepted = acks().size();
  EXPECT_EQ(accepted, 32u);
  slice(32, 32, data);           // index 32
  slice(31, 32, Bytes(129, 7));  // would pass the end of the buffer
  EXPECT_EQ(acks().size(), accepted);
}

// Fills the short pool with kPoolSize two-byte records, so the next request gets nullptr and the
// log line. A five-byte payload draws from the long pool and still succeeds.
TEST_F(Frame, PoolExhaustedLogsTheLine) {
  const Bytes small = {4, 0};
  for (int i = 0; i < SysExFramer::kPoolSize; ++i) ASSERT_NE(framer.AllocRecord(small.data(), 2), nullptr);
  EXPECT_EQ(framer.AllocRecord(small.data(), 2), nullptr);
  EXPECT_TRUE(log.contains("alloc 0 type fail\xA3\xACqueue all in use"));
  EXPECT_NE(framer.AllocRecord(payloadOfLength(5).data(), 5), nullptr) << "the long pool is separate";
}

// Each of the two empty packets fails the length check. The two error lines must sit back to back,
// each ended by JUCE's default new line, with "welcome" written before the first of them.
TEST_F(Frame, LogLinesLoseTheirLineBreaksAndStartWithWelcome) {
  framer.RecvSysEx("");
  framer.RecvSysEx("");
  const std::string text = log.text();
  EXPECT_NE(text.find("welcome"), std::string::npos);
  EXPECT_LT(text.find("welcome"), text.find("length not correct!"));
  const std::string line = std::string("length not correct!") + juce::NewLine::getDefault();
  EXPECT_NE(text.find(line + line), std::string::npos);
}

}  // namespace
}  // namespace corvantide

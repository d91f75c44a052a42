// SPDX-License-Identifier: GPL-3.0-or-later
// The frame and its pools: records, framing, slicing, reassembly.
#include "manager/wire/SysExFramer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "base/DebugLog.h"
#include "base/LittleEndian.h"
#include "manager/wire/CommandCodes.h"
#include "manager/wire/Crc32.h"
#include "manager/wire/TestResponder.h"

namespace corvantide {

// The checksum field is handed to Base64Encode as raw memory, so its byte order must match the
// ReadLe32 used on receipt.
static_assert(std::endian::native == std::endian::little, "the checksum is encoded straight from the record");
// Checksum and payload are encoded as one run of 4 + length bytes, so no padding may lie between
// them.
static_assert(offsetof(MessageRecord, checksum) + sizeof(uint32_t) == sizeof(MessageRecord),
              "the checksum must lie right before the payload");
// Both pooled layouts must put bytes[] exactly where payload() points: this +
// sizeof(MessageRecord).
static_assert(offsetof(PooledRecord<4>, bytes) == sizeof(MessageRecord));
static_assert(offsetof(PooledRecord<4100>, bytes) == sizeof(MessageRecord));

void SysExFramer::setOutput(SysExOutput* output) {
  const MutexLock guard(lock_);
  output_ = output;
}

void SysExFramer::setReceiver(PayloadReceiver receiver) {
  receiver_ = std::move(receiver);
}

MessageRecord* SysExFramer::AllocRecord(const uint8_t* payload, int length) {
  const MutexLock guard(lock_);
  return allocLocked(payload, length);
}

// Clearing inUse returns the record to its pool, and the next acquire reuses it with its memory
// kept.
void SysExFramer::FreeRecord(MessageRecord* record) {
  if (record == nullptr) return;
  const MutexLock guard(lock_);
  record->inUse = 0;
}

int SysExFramer::SendRecord(MessageRecord* record) {
  const MutexLock guard(lock_);
  return sendRecordLocked(record);
}

int SysExFramer::SendFrame(MessageRecord* record) {
  const MutexLock guard(lock_);
  return sendFrameLocked(record);
}

// Only the flags are cleared. RecvSliceAck then finds the next slice unused and sends nothing.
void SysExFramer::cancelSlices() {
  const MutexLock guard(lock_);
  if (slices_ != nullptr)
    for (auto& s : *slices_) s.record.inUse = 0;
}

int SysExFramer::recordsInUse() const {
  const MutexLock guard(lock_);
  return shortRecords_.inUse() + longRecords_.inUse();
}

MessageRecord* SysExFramer::allocLocked(const uint8_t* payload, int length) {
  // A negative length, a length above 4100, or bytes claimed from a null payload give null.
  if (length < 0 || length > kLongPayload || (payload == nullptr && length > 0)) return nullptr;
  // Payloads of up to four bytes, such as a slice acknowledgement, take a short record rather than
  // one with 4100 bytes of room.
  const bool isShort = length < 5;
  MessageRecord* record = isShort ? shortRecords_.acquire() : longRecords_.acquire();
  if (record == nullptr) {
    // The comma is the full-width one of the GBK code page, as the unit's
    // tools print it.
    DebugLog("alloc %d type fail\xA3\xACqueue all in use\n", isShort ? 0 : 1);
    return nullptr;
  }
  if (length > 0) std::memcpy(record->payload(), payload, static_cast<size_t>(length));
  record->length = length;
  // Burn requests get the longer wait. code() reads zeroed payload bytes when fewer than two were
  // copied.
  record->timeout = record->code() == REQ_BURN_PATCH ? kBurnTimeoutMs : kTimeoutMs;
  record->countdown = 0;
  return record;
}

int SysExFramer::sendRecordLocked(MessageRecord* record) {
  const int length = record->length;
  // Payloads of up to 128 bytes go out as one frame, without slicing.
  if (length <= kSliceData) return sendFrameLocked(record);
  // Longer payloads than 32 slices cannot be carried; refuse rather than run
  // past the slice records.
  if (length > kMaxPayload) return -1;

  // The slice records are made with the first payload longer than 128 bytes, and they are reused
  // after that.
  if (slices_ == nullptr) {
    slices_ = std::make_unique<std::array<PooledRecord<kSlicePayload>, kSliceRecords>>();
    for (auto& s : *slices_) s.record.capacity = kSlicePayload;
  }
  auto& slices = *slices_;
  for (auto& s : slices) s.record.inUse = 0;  // a new payload replaces the old slice state
  // Ceiling division. For example, 300 bytes give count 3 and slices of 128, 128 and 44 data
  // bytes. Each slice follows a 4-byte head, so the lengths are 132, 132 and 48.
  const int count = (length + kSliceData - 1) / kSliceData;
  for (int i = 0; i < count; ++i) {
    MessageRecord& s = slices[static_cast<size_t>(i)].record;
    const int from = i * kSliceData;
    const int dataLength = std::min(kSliceData, length - from);
    s.inUse = 1;
    s.payload()[0] = REQ_DATA_SLICE;
    s.payload()[1] = 0;
    s.payload()[2] = static_cast<uint8_t>(i);
    s.payload()[3] = static_cast<uint8_t>(count);
    std::memcpy(s.payload() + 4, record->payload() + from, static_cast<size_t>(dataLength));
    s.length = dataLength + 4;
    s.timeout = kSliceTimeoutMs;
    s.sendsLeft = kSends;
    s.countdown = 0;
  }
  // Only slice 0 is sent here, and the result is its result. Each later slice goes out from
  // RecvSliceAck.
  currentSlice_ = 0;
  return sendFrameLocked(&slices[0].record);
}

int SysExFramer::sendFrameLocked(MessageRecord* record) {
  const auto length = static_cast<size_t>(record->length);
  // The checksum covers the payload only. It is stored in the record so the encoder reads it in
  // one run with the payload.
  record->checksum = Crc32Jam(record->payload(), length);
  auto& frame = encode_;
  std::memcpy(frame.data(), kFrameHead, sizeof(kFrameHead));
  // The text starts after the 6-byte head. A 4-byte payload plus its checksum is 8 bytes, which
  // give 12 characters, so the frame is 6 + 12 + 1 = 19 bytes.
  const size_t textLength = Base64Encode(reinterpret_cast<const uint8_t*>(&record->checksum), 4 + length,
                                         reinterpret_cast<char*>(frame.data() + 6));
  frame[6 + textLength] = 0xF7;
  // With no output the frame is built but not sent, and -1 is returned.
  if (output_ == nullptr) return -1;
  output_->sendSysEx(frame.data(), textLength + 7);
  return 0;
}

bool SysExFramer::RecvMidiMessage(const uint8_t* data, size_t size) {
  // Seven bytes are the head and the closing byte, so at least one text character must follow.
  if (size <= 7 || std::memcmp(data, kFrameHead, sizeof(kFrameHead)) != 0) return false;
  const size_t textLength = size - 7;
  auto& text = inputText_;
  if (textLength >= text.size()) return false;
  std::memcpy(text.data(), data + 6, textLength);
  // The zero fill terminates the text for Base64Decode. The check above keeps at least one zero
  // after the text.
  std::fill(text.begin() + static_cast<std::ptrdiff_t>(textLength), text.end(), 0);
  // True means only that the frame's shape matched. A decode or checksum failure inside RecvSysEx
  // still returns true here.
  RecvSysEx(text.data());
  return true;
}

int SysExFramer::RecvSysEx(const char* text) {
  MessageRecord* record = nullptr;
  {
    const MutexLock guard(lock_);
    uint8_t* packet = decode_.data();
    // A payload longer than 512 bytes makes the decoder return -1, which the length check below
    // then rejects.
    const int length = Base64Decode(text, packet, kMaxPacket);
    // The minimum is six bytes: four of checksum and a two-byte code.
    if (length < kMinPacket) {
      DebugLog("length not correct!\n");
      return -1;
    }
    const uint32_t sent = ReadLe32(packet);
    if (Crc32Jam(packet + 4, static_cast<size_t>(length - 4)) != sent) {
      DebugLog("crc32 checksum error!\n");
      return -1;
    }
    // The payload is copied out of decode_, which the next frame overwrites. The copy can then be
    // used after the lock is released.
    record = allocLocked(packet + 4, length - 4);
    if (record == nullptr) return -1;
  }
  const uint8_t* args = record->payload() + 2;
  const int argLength = record->length - 2;
  // Slices and slice acknowledgements are consumed here. Every other code goes to handOn.
  switch (record->code()) {
    case REQ_DATA_SLICE:
      RecvDataSlice(args, argLength);
      FreeRecord(record);
      break;
    case RESP_DATA_SLICE:
      RecvSliceAck(args, argLength);
      FreeRecord(record);
      break;
    default:
      handOn(record);
      break;
  }
  return 0;
}

void SysExFramer::handOn(MessageRecord* record) {
  // Even codes are requests from the other end and get answered. Odd codes go to the receiver, if
  // one is set. Either way the record is freed afterwards.
  if (record->code() % 2 == 0)
    answerRequest(record);
  else if (receiver_)
    receiver_(record);
  FreeRecord(record);
}

void SysExFramer::answerRequest(const MessageRecord* record) {
  uint8_t answer[kTestResponderRoom];
  const int length = TestResponder(record->payload(), record->length, answer);
  // A length of 0 sends no reply.
  if (length == 0) return;
  const MutexLock guard(lock_);
  MessageRecord* reply = allocLocked(answer, length);
  if (reply == nullptr) return;
  sendRecordLocked(reply);
  // The reply has been sent by now, so its record is returned at once while the lock is still
  // held.
  reply->inUse = 0;
}

void SysExFramer::RecvDataSlice(const uint8_t* args, int length) {
  MessageRecord* complete = nullptr;
  {
    const MutexLock guard(lock_);
    const auto outcome = reassembly_.add(args, length);
    // A dropped slice (out of order, or of another message) is not
    // acknowledged: the sender's time-out recovers.
    if (outcome == SliceAssembly::Outcome::Dropped) return;
    // A joined payload shorter than two bytes has no code and is not handed on, but its last slice
    // is still acknowledged.
    if (outcome == SliceAssembly::Outcome::Complete && reassembly_.payloadLength() >= 2)
      complete = allocLocked(reassembly_.payload(), reassembly_.payloadLength());
  }
  // The joined payload is handed on before its last slice is acknowledged.
  if (complete != nullptr) handOn(complete);
  const MutexLock guard(lock_);
  // args still points into the received record, which RecvSysEx frees only after this returns.
  sendAckLocked(args[0], args[1]);
}

void SysExFramer::sendAckLocked(uint8_t index, uint8_t count) {
  // The acknowledgement echoes the slice's index and count. At four bytes it goes as a single
  // frame.
  const uint8_t ack[4] = {RESP_DATA_SLICE, 0, index, count};
  MessageRecord* record = allocLocked(ack, sizeof(ack));
  if (record == nullptr) return;
  sendRecordLocked(record);
  record->inUse = 0;
}

void SysExFramer::RecvSliceAck(const uint8_t* args, int length) {
  if (length < 2) return;
  const int index = args[0];
  const int count = args[1];
  const MutexLock guard(lock_);
  const int next = index + 1;
  // Only an acknowledgement of the slice last sent moves on. A late or repeated one, or one for
  // the final slice (next >= count), sends nothing.
  if (slices_ == nullptr || index != currentSlice_ || next >= count || next >= kSliceRecords) return;
  MessageRecord& slice = (*slices_)[static_cast<size_t>(next)].record;
  // The slice is unused after cancelSlices, or when a newer payload took fewer slices.
  if (slice.inUse == 0) return;
  sendFrameLocked(&slice);
  // Once its frame is out, the slice is marked unused, so it is not sent from here again.
  slice.inUse = 0;
  currentSlice_ = next;
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The manager's side of the wire: the checksummed Base64 system-exclusive
// frame, the record pools, slicing of long payloads with their
// acknowledgements, and the reassembly of the unit's slices.
//
// Threads: records are sent from the message thread; frames arrive on the
// MIDI input thread (RecvMidiMessage). One mutex guards the pools, the slice
// state and the output; it is released before a received payload is handed
// on. The pools grow on first use: a framer that never carries a message
// holds no record memory.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "base/ThreadSafety.h"

#include "manager/wire/Base64.h"
#include "manager/wire/MessageRecord.h"
#include "manager/wire/RecordPool.h"
#include "manager/wire/SliceAssembly.h"
#include "manager/wire/SysExOutput.h"

namespace corvantide {

class SysExFramer {
 public:
  static constexpr int kPoolSize = 3000;
  static constexpr int kShortPayload = 4;
  static constexpr int kLongPayload = 4100;
  static constexpr int kSliceRecords = SliceAssembly::kMaxSlices;
  static constexpr int kSliceData = SliceAssembly::kSliceData;
  static constexpr int kSlicePayload = kSliceData + 4;
  static constexpr int kMaxPayload = kSliceRecords * kSliceData;  // both directions
  static constexpr int kMinPacket = 6;
  static constexpr int kMaxPacket = 512;
  static constexpr int kTextBufferSize = 4096;
  // How often a request is sent before it fails, and how long each send
  // waits for its answer; the records carry these for the request queue.
  static constexpr int kSends = 4;
  static constexpr int kTimeoutMs = 5000;
  static constexpr int kBurnTimeoutMs = 30000;
  static constexpr int kSliceTimeoutMs = 50000;
  static constexpr uint8_t kFrameHead[6] = {0xF0, 0x00, 0x20, 0x2B, 0x00, 0x6F};

  // Gets every received payload that is neither a slice nor a request from
  // the unit; the record is freed when it returns. Called on the MIDI input
  // thread without the framer's lock held.
  using PayloadReceiver = std::function<void(MessageRecord* record)>;

  SysExFramer() = default;
  SysExFramer(const SysExFramer&) = delete;
  SysExFramer& operator=(const SysExFramer&) = delete;

  // Set when the MIDI ports open and cleared before they close (any thread).
  void setOutput(SysExOutput* output);
  // Set before any frame arrives.
  void setReceiver(PayloadReceiver receiver);

  MessageRecord* AllocRecord(const uint8_t* payload, int length);
  void FreeRecord(MessageRecord* record);
  // Sends a record whole, or its first slice when it is longer than one.
  int SendRecord(MessageRecord* record);
  int SendFrame(MessageRecord* record);
  // Stops the slices of the record being sent: acknowledgements that still
  // arrive send nothing more.
  void cancelSlices();

  // The MIDI input's hand-over: takes a message only when it is longer than 7
  // bytes, starts with the frame head and its text fits the text buffer.
  // Returns true when the message was taken. One input thread at a time.
  bool RecvMidiMessage(const uint8_t* data, size_t size);
  int RecvSysEx(const char* text);
  void RecvDataSlice(const uint8_t* args, int length);
  void RecvSliceAck(const uint8_t* args, int length);

  // Short and long records in use (slice records not counted).
  int recordsInUse() const;

 private:
  MessageRecord* allocLocked(const uint8_t* payload, int length) REQUIRES(lock_);
  int sendRecordLocked(MessageRecord* record) REQUIRES(lock_);
  int sendFrameLocked(MessageRecord* record) REQUIRES(lock_);
  void sendAckLocked(uint8_t index, uint8_t count) REQUIRES(lock_);
  // A request from the other end (a loop-back check) is answered at once.
  void answerRequest(const MessageRecord* record);
  void handOn(MessageRecord* record);

  mutable Mutex lock_;
  RecordPool<kShortPayload> shortRecords_ GUARDED_BY(lock_){kPoolSize};
  RecordPool<kLongPayload> longRecords_ GUARDED_BY(lock_){kPoolSize};
  // Slice k of the payload being sent; made with the first long payload.
  std::unique_ptr<std::array<PooledRecord<kSlicePayload>, kSliceRecords>> slices_ PT_GUARDED_BY(lock_);
  int currentSlice_ GUARDED_BY(lock_) = 0;
  SliceAssembly reassembly_ GUARDED_BY(lock_);
  std::array<uint8_t, kMaxPacket> decode_ GUARDED_BY(lock_){};
  std::array<uint8_t, 7 + Base64EncodedSize(4 + kLongPayload)> encode_ GUARDED_BY(lock_){};
  SysExOutput* output_ GUARDED_BY(lock_) = nullptr;
  // MIDI input thread only.
  std::array<char, kTextBufferSize> inputText_{};
  PayloadReceiver receiver_;
};

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The manager's side of the wire: the system-exclusive frame with its record
// pools and slicing, the encoders and dispatcher of the message catalogue, and
// the request queue with its time-outs and retries.
//
// Threads: requests are encoded and the tick runs on the message thread;
// frames arrive on the MIDI input thread (RecvMidiMessage). One mutex guards
// the pools, the slice state, the ring, the flags and the output, and it is
// released before any callback runs or any response is posted. The input
// thread reaches nothing outside the queue: what a received payload means
// for the rest of the manager (a response for the recipient, the disconnect
// after a bad edition) is posted to the message thread, where the recipient
// and the callbacks are set and read.
#include <cstddef>
#include <cstdint>
#include <memory>

#include <juce_events/juce_events.h>

#include "base/ThreadSafety.h"

#include "manager/wire/LinkCallbacks.h"
#include "manager/wire/MessageRecord.h"
#include "manager/wire/MessageThread.h"
#include "manager/wire/SliceAssembly.h"
#include "manager/wire/SysExOutput.h"

namespace corvantide {

class SysExMessageQueue {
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
  static constexpr int kBuildBufferSize = 4352;
  static constexpr int kRingSize = 3000;
  static constexpr int kSends = 4;
  static constexpr int kTimeoutMs = 5000;
  static constexpr int kBurnTimeoutMs = 30000;
  static constexpr int kSliceTimeoutMs = 50000;
  static constexpr uint8_t kFrameHead[6] = {0xF0, 0x00, 0x20, 0x2B, 0x00, 0x6F};

  explicit SysExMessageQueue(PostToMessageThread post = juceMessageThread());
  ~SysExMessageQueue();
  SysExMessageQueue(const SysExMessageQueue&) = delete;
  SysExMessageQueue& operator=(const SysExMessageQueue&) = delete;

  // The process-wide queue, created on first use with its 100 ms timer
  // (needs JUCE's message manager).
  static SysExMessageQueue& instance();

  // Wiring. The output is set when the MIDI ports open and cleared before
  // they close (any thread). The callbacks and the recipient, which gets
  // every response object, are set and used on the message thread only.
  void setOutput(SysExOutput* output);
  void setCallbacks(LinkCallbacks callbacks);
  void setRecipient(juce::MessageListener* recipient);
  // On (the default): when a response retires the head, the next request
  // goes out at once instead of on the next tick.
  void setSendOnRetire(bool enabled);

  // Frame and pools.
  MessageRecord* AllocRecord(const uint8_t* payload, int length);
  void FreeRecord(MessageRecord* record);
  int SendRecord(MessageRecord* record);
  int SendFrame(MessageRecord* record);
  // The MIDI input's hand-over: takes a message only when it is longer than 7
  // bytes, starts with the frame head and its text fits the text buffer.
  // Returns true when the message was taken. One input thread at a time.
  bool RecvMidiMessage(const uint8_t* data, size_t size);
  int RecvSysEx(const char* text);
  void RecvDataSlice(const uint8_t* args, int length);
  void RecvSliceAck(const uint8_t* args, int length);

  // Encoders: 0, -1 when no record was free (or the payload cannot be sent),
  // -2 when the queue was full.
  int EncodeGetBankList();
  int EncodeGetPatchList(uint8_t bank);
  int EncodeUpload(uint8_t bank, uint8_t slot);
  int EncodeDownload(uint8_t bank, uint8_t slot, const uint8_t* patch, int length);
  int EncodeRename(uint8_t bank, uint8_t slot, const char* name, int length);
  int EncodeCoverPatch(uint8_t destBank, uint8_t destSlot, uint8_t sourceBank, const uint8_t* slots,
                       int count);
  int EncodeInsertPatch(uint8_t bank, uint8_t position, const uint8_t* slots, int count);
  int EncodeSwapPatch(uint8_t bank, uint8_t position, const uint8_t* slots, int count);
  int EncodeBurnPatch();
  int EncodeKeepSilence();
  int EncodeLeaveSilence();
  int EncodeGetFav();
  int EncodeSetFav(const uint16_t* favourites, int count);
  int EncodeGetMultiPatch(uint8_t bank, uint8_t slot);
  int EncodeSetMultiPatch(uint8_t bank, uint8_t slot, const uint8_t* record, int length);
  int EncodeGetMicroTuning(uint8_t index);
  int EncodeSetMicroTuning(uint8_t index, const uint8_t* table, int length);
  int EncodeGetHardwareVer();

  // Runs the handler of a received payload, matches responses against the
  // head of the queue, and frees the record. The response object (or the
  // disconnect after a bad edition) is posted before the head is retired.
  void Dispatch(MessageRecord* record);

  // Queue.
  int PutQueue(MessageRecord* record);
  MessageRecord* GetQueue();
  MessageRecord* PeekQueue();
  int CheckRemoveReq(const MessageRecord* received);
  void ClearQueue();
  void RaiseCommError(MessageRecord* record);
  // The timer's body: sends, time-outs and retries of the head.
  void tick(int elapsedMs);

  bool errorLatched() const;
  void clearErrorLatched();
  bool enabled() const;
  int queuedCount() const;
  // Short and long records in use (slice records not counted).
  int recordsInUse() const;

 private:
  struct Pools;
  struct InputText;
  enum class HeadAction { None, Retry, CommError, BankListLost, HardwareFallback };

  MessageRecord* allocLocked(const uint8_t* payload, int length) REQUIRES(lock_);
  void freeLocked(MessageRecord* record) REQUIRES(lock_);
  int sendRecordLocked(MessageRecord* record) REQUIRES(lock_);
  int sendFrameLocked(MessageRecord* record) REQUIRES(lock_);
  int putLocked(MessageRecord* record) REQUIRES(lock_);
  MessageRecord* getLocked() REQUIRES(lock_);
  MessageRecord* peekLocked() const REQUIRES(lock_);
  void clearLocked() REQUIRES(lock_);
  void sendFreshHeadLocked() REQUIRES(lock_);
  void sendAckLocked(uint8_t index, uint8_t count) REQUIRES(lock_);
  int queueBuiltLocked(int length) REQUIRES(lock_);
  int encode(int code, std::initializer_list<uint8_t> head, const uint8_t* tail = nullptr,
             int tailLength = 0);
  void respondToTest(const MessageRecord* record);
  // On the message thread: hands a response to the recipient, or
  // disconnects after a bad edition.
  void deliver(const juce::Message::Ptr& response, bool badEdition);

  mutable Mutex lock_;
  std::unique_ptr<Pools> pools_ PT_GUARDED_BY(lock_);
  // MIDI input thread only.
  std::unique_ptr<InputText> inputText_;
  SysExOutput* output_ GUARDED_BY(lock_) = nullptr;
  // Message thread only.
  LinkCallbacks callbacks_;
  juce::MessageListener* recipient_ = nullptr;
  bool sendOnRetire_ = true;
  bool errorLatched_ GUARDED_BY(lock_) = false;
  bool enabled_ GUARDED_BY(lock_) = true;
  int head_ GUARDED_BY(lock_) = 0;
  int tail_ GUARDED_BY(lock_) = 0;
  int currentSlice_ GUARDED_BY(lock_) = 0;
  MessageThreadCalls<SysExMessageQueue> calls_;
};

}  // namespace corvantide

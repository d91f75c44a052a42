// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue's side of the queue: one encoder per request code, and the
// dispatcher of received payloads.
#include <juce_events/juce_events.h>

#include <cstring>

#include "base/LittleEndian.h"
#include "manager/protocol/ResponseParser.h"
#include "manager/wire/CommandCodes.h"
#include "manager/wire/SysExMessageQueue.h"
#include "manager/wire/SysExPools.h"
#include "manager/wire/TestResponder.h"

namespace corvantide {
namespace {

// Builds a payload in the build buffer: the code, then argument bytes.
class PayloadBuilder {
 public:
  PayloadBuilder(uint8_t* buffer, int room) : buffer_(buffer), room_(room) {}
  PayloadBuilder& byte(uint8_t value) { return bytes(&value, 1); }
  PayloadBuilder& code(int value) {
    uint8_t le[2];
    WriteLe16(le, static_cast<uint16_t>(value));
    return bytes(le, 2);
  }
  PayloadBuilder& bytes(const uint8_t* data, int count) {
    if (count <= 0) return *this;
    if (data == nullptr || count > room_ - fill_) {
      overflow_ = true;
      return *this;
    }
    std::memcpy(buffer_ + fill_, data, static_cast<size_t>(count));
    fill_ += count;
    return *this;
  }
  int fill() const { return fill_; }
  bool overflow() const { return overflow_; }

 private:
  uint8_t* buffer_;
  int room_;
  int fill_ = 0;
  bool overflow_ = false;
};

}  // namespace

int SysExMessageQueue::queueBuiltLocked(int length) {
  MessageRecord* record = allocLocked(pools_->build.data(), length);
  if (record == nullptr) return -1;
  record->sendsLeft = kSends;
  if (putLocked(record) != 0) {
    freeLocked(record);
    return -2;
  }
  return 0;
}

int SysExMessageQueue::encode(int code, std::initializer_list<uint8_t> head, const uint8_t* tail,
                              int tailLength) {
  const MutexLock guard(lock_);
  PayloadBuilder build(pools_->build.data(), static_cast<int>(pools_->build.size()));
  build.code(code);
  for (uint8_t b : head) build.byte(b);
  build.bytes(tail, tailLength);
  // A payload over 32 slices could never be sent: refuse it here.
  if (build.overflow() || build.fill() > kMaxPayload) return -1;
  return queueBuiltLocked(build.fill());
}

int SysExMessageQueue::EncodeGetBankList() {
  return encode(REQ_GET_BANK_LIST, {});
}
int SysExMessageQueue::EncodeGetPatchList(uint8_t bank) {
  return encode(REQ_GET_PATCH_LIST, {bank});
}
int SysExMessageQueue::EncodeUpload(uint8_t bank, uint8_t slot) {
  return encode(REQ_GET_PATCH_CONTENT, {bank, slot});
}

int SysExMessageQueue::EncodeDownload(uint8_t bank, uint8_t slot, const uint8_t* patch, int length) {
  return encode(REQ_DOWNLOAD_PATCH, {bank, slot}, patch, length);
}

int SysExMessageQueue::EncodeRename(uint8_t bank, uint8_t slot, const char* name, int length) {
  return encode(REQ_SET_PATCH_NAME, {bank, slot}, reinterpret_cast<const uint8_t*>(name), length);
}

int SysExMessageQueue::EncodeCoverPatch(uint8_t destBank, uint8_t destSlot, uint8_t sourceBank,
                                        const uint8_t* slots, int count) {
  return encode(REQ_COVER_PATCH, {destBank, destSlot, sourceBank}, slots, count);
}

int SysExMessageQueue::EncodeInsertPatch(uint8_t bank, uint8_t position, const uint8_t* slots, int count) {
  return encode(REQ_INSERT_PATCH, {bank, position}, slots, count);
}

int SysExMessageQueue::EncodeSwapPatch(uint8_t bank, uint8_t position, const uint8_t* slots, int count) {
  return encode(REQ_SWAP_PATCH, {bank, position}, slots, count);
}

int SysExMessageQueue::EncodeBurnPatch() {
  return encode(REQ_BURN_PATCH, {});
}
int SysExMessageQueue::EncodeKeepSilence() {
  return encode(REQ_KEEP_SLIENCE, {});
}
int SysExMessageQueue::EncodeLeaveSilence() {
  return encode(REQ_LEAVE_SLIENCE, {});
}
int SysExMessageQueue::EncodeGetFav() {
  return encode(REQ_GET_FAV, {});
}

int SysExMessageQueue::EncodeSetFav(const uint16_t* favourites, int count) {
  uint8_t bytes[2 * 128];
  const int kept = std::clamp(count, 0, 128);
  for (int i = 0; i < kept; ++i) WriteLe16(bytes + 2 * i, favourites[i]);
  return encode(REQ_SET_FAV, {}, bytes, 2 * kept);
}

int SysExMessageQueue::EncodeGetMultiPatch(uint8_t bank, uint8_t slot) {
  return encode(REQ_GET_MULTI_PATCH, {bank, slot});
}

int SysExMessageQueue::EncodeSetMultiPatch(uint8_t bank, uint8_t slot, const uint8_t* record, int length) {
  return encode(REQ_SET_MULTI_PATCH, {bank, slot}, record, length);
}

int SysExMessageQueue::EncodeGetMicroTuning(uint8_t index) {
  return encode(REQ_GET_MICRO_TUNING, {index});
}

int SysExMessageQueue::EncodeSetMicroTuning(uint8_t index, const uint8_t* table, int length) {
  return encode(REQ_SET_MICRO_TUNING, {index}, table, length);
}

int SysExMessageQueue::EncodeGetHardwareVer() {
  return encode(REQ_GET_HARDWARE_VER, {});
}

void SysExMessageQueue::Dispatch(MessageRecord* record) {
  const int code = record->code();
  if (code % 2 == 0) {
    respondToTest(record);
  } else {
    ParsedResponse parsed = ParseResponse(code, record->payload() + 2, record->length - 2);
    if (parsed.message != nullptr || parsed.badEdition)
      calls_.post([response = juce::Message::Ptr(parsed.message.release()), badEdition = parsed.badEdition](
                      SysExMessageQueue& queue) { queue.deliver(response, badEdition); });
    CheckRemoveReq(record);
  }
  FreeRecord(record);
}

void SysExMessageQueue::deliver(const juce::Message::Ptr& response, bool badEdition) {
  if (response != nullptr && recipient_ != nullptr) recipient_->handleMessage(*response);
  if (badEdition && callbacks_.plainDisconnect) callbacks_.plainDisconnect();
}

void SysExMessageQueue::respondToTest(const MessageRecord* record) {
  uint8_t answer[kTestResponderRoom];
  const int length = TestResponder(record->payload(), record->length, answer);
  if (length == 0) return;
  const MutexLock guard(lock_);
  MessageRecord* reply = allocLocked(answer, length);
  if (reply == nullptr) return;
  sendRecordLocked(reply);
  freeLocked(reply);
}

}  // namespace corvantide

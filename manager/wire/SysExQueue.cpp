// SPDX-License-Identifier: GPL-3.0-or-later
// The request queue: one request at a time at the head of a ring, retired by
// its response, timed out and retried by the tick.
#include <algorithm>

#include "base/DebugLog.h"
#include "manager/wire/CommandCodes.h"
#include "manager/wire/SysExMessageQueue.h"

namespace corvantide {

SysExMessageQueue::SysExMessageQueue(SysExFramer& framer) : framer_(framer) {}

void SysExMessageQueue::setCallbacks(LinkCallbacks callbacks) {
  callbacks_ = std::move(callbacks);
}

void SysExMessageQueue::setSendOnRetire(bool enabled) {
  const MutexLock guard(lock_);
  sendOnRetire_ = enabled;
}

int SysExMessageQueue::queueRequest(const uint8_t* payload, int length) {
  // A payload over 32 slices could never be sent: refuse it here.
  if (length > SysExFramer::kMaxPayload) return -1;
  const MutexLock guard(lock_);
  MessageRecord* record = framer_.AllocRecord(payload, length);
  if (record == nullptr) return -1;
  record->sendsLeft = SysExFramer::SysExFramer::kSends;
  if (putLocked(record) != 0) {
    framer_.FreeRecord(record);
    return -2;
  }
  return 0;
}

int SysExMessageQueue::PutQueue(MessageRecord* record) {
  const MutexLock guard(lock_);
  return putLocked(record);
}

MessageRecord* SysExMessageQueue::GetQueue() {
  const MutexLock guard(lock_);
  return getLocked();
}

MessageRecord* SysExMessageQueue::PeekQueue() {
  const MutexLock guard(lock_);
  return peekLocked();
}

void SysExMessageQueue::ClearQueue() {
  const MutexLock guard(lock_);
  clearLocked();
}

bool SysExMessageQueue::errorLatched() const {
  const MutexLock guard(lock_);
  return errorLatched_;
}

void SysExMessageQueue::clearErrorLatched() {
  const MutexLock guard(lock_);
  errorLatched_ = false;
}

bool SysExMessageQueue::enabled() const {
  const MutexLock guard(lock_);
  return enabled_;
}

int SysExMessageQueue::queuedCount() const {
  const MutexLock guard(lock_);
  return (tail_ - head_ + kRingSize) % kRingSize;
}

int SysExMessageQueue::putLocked(MessageRecord* record) {
  const int next = (tail_ + 1) % kRingSize;
  if (next == head_) {
    DebugLog("%s queue is full \n", "SysExMessageQueue::PutQueue");
    return -1;
  }
  ring_[static_cast<size_t>(tail_)] = record;
  tail_ = next;
  return 0;
}

MessageRecord* SysExMessageQueue::getLocked() {
  if (head_ == tail_) {
    DebugLog("%s queue is empty \n", "SysExMessageQueue::GetQueue");
    return nullptr;
  }
  auto& entry = ring_[static_cast<size_t>(head_)];
  MessageRecord* record = entry;
  entry = nullptr;
  head_ = (head_ + 1) % kRingSize;
  return record;
}

MessageRecord* SysExMessageQueue::peekLocked() const {
  return head_ == tail_ ? nullptr : ring_[static_cast<size_t>(head_)];
}

void SysExMessageQueue::clearLocked() {
  enabled_ = false;
  while (head_ == tail_ || ring_[static_cast<size_t>(head_)] != nullptr) {
    MessageRecord* record = getLocked();
    if (record == nullptr) break;
    framer_.FreeRecord(record);
  }
  // The slices of a cleared request must not go on travelling when the unit
  // acknowledges them.
  framer_.cancelSlices();
  enabled_ = true;
}

int SysExMessageQueue::CheckRemoveReq(const MessageRecord* received) {
  const MutexLock guard(lock_);
  const MessageRecord* head = peekLocked();
  if (head == nullptr) return 1;
  const int code = received->code();
  const int compared = ResponseMatch(code);
  if (compared < 0) {
    DebugLog("not resp,%d\n", code);
    return 0;
  }
  if (code != head->code() + 1) {
    DebugLog("%s: cmd not corrent %d %d\n", "SysExMessageQueue::CheckRemoveReq", code, head->code());
    return 1;
  }
  // Argument bytes the response does not carry cannot match.
  const uint8_t* got = received->payload() + 2;
  if (received->length - 2 < compared || !std::equal(got, got + compared, head->payload() + 2)) {
    DebugLog("%s: req arg corrent %d %d\n", "SysExMessageQueue::CheckRemoveReq", code, compared);
    return 1;
  }
  MessageRecord* removed = getLocked();
  if (removed != head) DebugLog("%s: queue error\n", "SysExMessageQueue::CheckRemoveReq");
  framer_.FreeRecord(removed);
  if (sendOnRetire_) sendFreshHeadLocked();
  return 0;
}

// A request that has never been sent goes out now rather than on the next
// tick, so transfers run at the speed of the link.
void SysExMessageQueue::sendFreshHeadLocked() {
  MessageRecord* head = peekLocked();
  if (errorLatched_ || !enabled_ || head == nullptr || head->sendsLeft != SysExFramer::kSends) return;
  framer_.SendRecord(head);
  head->sendsLeft--;
  head->countdown = head->timeout;
}

void SysExMessageQueue::tick(int elapsedMs) {
  HeadAction action = HeadAction::None;
  MessageRecord* failed = nullptr;
  int retry = 0;
  {
    const MutexLock guard(lock_);
    MessageRecord* head = peekLocked();
    if (errorLatched_ || !enabled_ || head == nullptr) return;
    if (head->countdown > 0) {
      head->countdown -= elapsedMs;
      return;
    }
    if (head->sendsLeft < 1) {
      failed = getLocked();
      action = HeadAction::CommError;
    } else if (head->sendsLeft != SysExFramer::kSends && head->code() == REQ_GET_HARDWARE_VER) {
      // Never sent twice; the request leaves the queue so that the fallback
      // runs once and the requests behind it go on.
      framer_.FreeRecord(getLocked());
      action = HeadAction::HardwareFallback;
    } else if (head->sendsLeft != SysExFramer::kSends && head->code() == REQ_GET_BANK_LIST) {
      failed = getLocked();
      action = HeadAction::BankListLost;
    } else {
      framer_.SendRecord(head);
      head->sendsLeft--;
      if (head->sendsLeft != SysExFramer::kSends - 1) {
        retry = SysExFramer::kSends - 1 - head->sendsLeft;
        action = HeadAction::Retry;
      }
      head->countdown = head->timeout - elapsedMs;
    }
  }
  // A copy: a callback may change the wiring (a disconnect that ends the
  // connection).
  const LinkCallbacks callbacks = callbacks_;
  switch (action) {
    case HeadAction::None:
      break;
    case HeadAction::Retry:
      if (callbacks.showStatusMessage) callbacks.showStatusMessage("Retry " + juce::String(retry) + "/3.");
      break;
    case HeadAction::HardwareFallback:
      if (callbacks.hardwareVersionFallback) callbacks.hardwareVersionFallback();
      break;
    case HeadAction::BankListLost:
      if (callbacks.closePortsAndNotify) callbacks.closePortsAndNotify();
      RaiseCommError(failed);
      break;
    case HeadAction::CommError:
      RaiseCommError(failed);
      break;
  }
}

void SysExMessageQueue::RaiseCommError(MessageRecord* record) {
  {
    const MutexLock guard(lock_);
    errorLatched_ = true;
    framer_.FreeRecord(record);
    clearLocked();
  }
  const LinkCallbacks callbacks = callbacks_;
  if (callbacks.showStatusMessage)
    callbacks.showStatusMessage("Communication error, please check the connection and try again.");
  if (callbacks.plainDisconnect) callbacks.plainDisconnect();
}

}  // namespace corvantide

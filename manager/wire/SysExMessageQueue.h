// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The request queue: one request at a time at the head of a ring, sent
// through the framer, retired by its response, timed out and retried by the
// tick.
//
// Threads: requests are queued and the tick runs on the message thread;
// responses are matched on the MIDI input thread (CheckRemoveReq). One mutex
// guards the ring and the flags; it is taken before the framer's, and
// released before any callback runs. The callbacks are set and called on the
// message thread only.
#include <array>
#include <cstdint>

#include "base/ThreadSafety.h"

#include "manager/wire/LinkCallbacks.h"
#include "manager/wire/MessageRecord.h"
#include "manager/wire/SysExFramer.h"

namespace corvantide {

class SysExMessageQueue {
 public:
  static constexpr int kRingSize = 3000;

  explicit SysExMessageQueue(SysExFramer& framer);
  SysExMessageQueue(const SysExMessageQueue&) = delete;
  SysExMessageQueue& operator=(const SysExMessageQueue&) = delete;

  void setCallbacks(LinkCallbacks callbacks);
  const LinkCallbacks& callbacks() const { return callbacks_; }
  // On (the default): when a response retires the head, the next request
  // goes out at once instead of on the next tick.
  void setSendOnRetire(bool enabled);

  // Queues a request with this payload: 0, -1 when no record was free (or
  // the payload cannot be sent), -2 when the queue was full.
  int queueRequest(const uint8_t* payload, int length);

  int PutQueue(MessageRecord* record);
  MessageRecord* GetQueue();
  MessageRecord* PeekQueue();
  // Retires the head when the received payload is its response.
  int CheckRemoveReq(const MessageRecord* received);
  void ClearQueue();
  void RaiseCommError(MessageRecord* record);
  // The timer's body: sends, time-outs and retries of the head.
  void tick(int elapsedMs);

  bool errorLatched() const;
  void clearErrorLatched();
  bool enabled() const;
  int queuedCount() const;

 private:
  enum class HeadAction { None, Retry, CommError, BankListLost, HardwareFallback };

  int putLocked(MessageRecord* record) REQUIRES(lock_);
  MessageRecord* getLocked() REQUIRES(lock_);
  MessageRecord* peekLocked() const REQUIRES(lock_);
  void clearLocked() REQUIRES(lock_);
  void sendFreshHeadLocked() REQUIRES(lock_);

  SysExFramer& framer_;
  mutable Mutex lock_;
  std::array<MessageRecord*, kRingSize> ring_ GUARDED_BY(lock_){};
  int head_ GUARDED_BY(lock_) = 0;
  int tail_ GUARDED_BY(lock_) = 0;
  bool errorLatched_ GUARDED_BY(lock_) = false;
  bool enabled_ GUARDED_BY(lock_) = true;
  bool sendOnRetire_ GUARDED_BY(lock_) = true;
  // Message thread only.
  LinkCallbacks callbacks_;
};

}  // namespace corvantide

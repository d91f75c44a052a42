// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fixed-size unit in which the link holds one payload while it is sent,
// queued or handled. Records live in the queue's pools; the payload bytes
// follow the checksum directly, so checksum and payload are encoded as one run.
#include <cstddef>
#include <cstdint>

#include "base/LittleEndian.h"

namespace corvantide {

struct MessageRecord {
  uint8_t inUse = 0;
  int32_t length = 0;
  int8_t sendsLeft = 0;
  int32_t timeout = 0;
  int32_t countdown = 0;
  int32_t capacity = 0;  // payload room of the pool the record belongs to
  uint32_t checksum = 0;

  uint8_t* payload() { return reinterpret_cast<uint8_t*>(this) + sizeof(MessageRecord); }
  const uint8_t* payload() const { return reinterpret_cast<const uint8_t*>(this) + sizeof(MessageRecord); }
  // The command code: the first two payload bytes, little-endian.
  int code() const { return ReadLe16(payload()); }
};

// A record with its payload room, as the pools hold it.
template <size_t Capacity>
struct PooledRecord {
  MessageRecord record;
  uint8_t bytes[Capacity];
};

}  // namespace corvantide

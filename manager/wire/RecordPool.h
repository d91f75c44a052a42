// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A pool of fixed-size records that grows on demand up to its limit: a record
// is made the first time no free one is left, and kept for reuse, so an idle
// link holds no payload memory and a busy one allocates only while it grows.
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "manager/wire/MessageRecord.h"

namespace corvantide {

template <size_t Capacity>
class RecordPool {
 public:
  explicit RecordPool(size_t limit) : limit_(limit) {}

  // A free record with a zeroed payload, marked in use; null when all
  // `limit` records are in use.
  MessageRecord* acquire() {
    for (auto& slot : slots_)
      if (slot->record.inUse == 0) return prepare(*slot);
    if (slots_.size() == limit_) return nullptr;
    slots_.push_back(std::make_unique<PooledRecord<Capacity>>());
    return prepare(*slots_.back());
  }

  int inUse() const {
    int used = 0;
    for (const auto& slot : slots_) used += slot->record.inUse != 0;
    return used;
  }

 private:
  static MessageRecord* prepare(PooledRecord<Capacity>& slot) {
    std::memset(slot.bytes, 0, sizeof(slot.bytes));
    slot.record = MessageRecord{};
    slot.record.capacity = static_cast<int32_t>(Capacity);
    slot.record.inUse = 1;
    return &slot.record;
  }

  size_t limit_;
  std::vector<std::unique_ptr<PooledRecord<Capacity>>> slots_;
};

}  // namespace corvantide

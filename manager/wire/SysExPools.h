// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fixed storage of SysExMessageQueue, created once with the queue.
#include <array>
#include <cstdint>

#include "manager/wire/Base64.h"
#include "manager/wire/MessageRecord.h"
#include "manager/wire/SysExMessageQueue.h"

namespace corvantide {

struct SysExMessageQueue::Pools {
  std::array<PooledRecord<kShortPayload>, kPoolSize> shortRecords{};
  std::array<PooledRecord<kLongPayload>, kPoolSize> longRecords{};
  std::array<PooledRecord<kSlicePayload>, kSliceRecords> sliceRecords{};
  std::array<MessageRecord*, kRingSize> ring{};
  SliceAssembly reassembly;
  std::array<uint8_t, kBuildBufferSize> build{};
  std::array<uint8_t, kMaxPacket> decode{};
  std::array<uint8_t, 7 + Base64EncodedSize(4 + kLongPayload)> encode{};
};

// The received frame's text, which only the MIDI input thread uses.
struct SysExMessageQueue::InputText {
  std::array<char, kTextBufferSize> text{};
};

}  // namespace corvantide

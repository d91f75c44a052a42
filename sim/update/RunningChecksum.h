// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole-component checksum of what a unit has been sent, kept up as the
// data arrive, so that answering the total reads nothing back. It is the
// same sum as FileChecksum over the written bytes, bit for bit: each block
// adds the packet checksum of its length taken modulo 65536, so a full
// 128 KiB block adds 0xFFFF whatever it holds, and a last block of 64 KiB or
// more counts only its first (length - 65536) bytes, which are then read
// back from the flash (less than 64 KiB, once per component).
#include <cstddef>
#include <cstdint>

#include "sim/update/FlashMemory.h"

namespace corvantide::sim {

class RunningChecksum {
 public:
  // Starts a component written from address on in flash, summed in the
  // blocks of the target id.
  void reset(int targetId, const FlashMemory& flash, uint32_t address);
  // The next bytes of the component, in order.
  void add(const uint8_t* data, size_t count);
  // FileChecksum of every byte added since the reset.
  uint32_t value() const;

 private:
  // The packet checksum of the block that starts blockStart_ bytes into the
  // component and holds fill bytes, of which blockSum_ sums every one.
  uint16_t blockChecksum(size_t fill) const;

  const FlashMemory* flash_ = nullptr;
  uint32_t address_ = 0;
  size_t blockSize_ = 1;
  uint32_t total_ = 0;       // the closed blocks
  uint64_t blockStart_ = 0;  // offset of the open block in the component
  size_t blockFill_ = 0;     // bytes in the open block
  uint64_t blockSum_ = 0;    // big-endian 16-bit words of the open block, unfolded
};

}  // namespace corvantide::sim

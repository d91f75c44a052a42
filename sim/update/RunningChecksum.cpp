// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/update/RunningChecksum.h"

#include <algorithm>
#include <vector>

#include "package/Checksum.h"

namespace corvantide::sim {

void RunningChecksum::reset(int targetId, const FlashMemory& flash, uint32_t address) {
  flash_ = &flash;
  address_ = address;
  blockSize_ = FileChecksumBlockSize(targetId);
  total_ = 0;
  blockStart_ = 0;
  // Every count starts at zero, and the flash and address are kept for blockChecksum's read-back.
  blockFill_ = 0;
  blockSum_ = 0;
}

void RunningChecksum::add(const uint8_t* data, size_t count) {
  while (count > 0) {
    // n never exceeds the room left in the block, so a block closes exactly at its boundary.
    const size_t n = std::min(count, blockSize_ - blockFill_);
    // A byte at an even offset in its block is the high byte of a word.
    size_t i = 0;
    // An odd fill means the previous call added a high byte alone. This byte is its low byte:
    // after b0 b1 b2, the next byte completes the word started with b2<<8.
    if (blockFill_ % 2 != 0) blockSum_ += data[i++];
    for (; i + 1 < n; i += 2) blockSum_ += (static_cast<uint32_t>(data[i]) << 8) | data[i + 1];
    // A trailing odd byte is added as a high byte. Its low byte, zero until then, comes with the
    // next call.
    if (i < n) blockSum_ += static_cast<uint32_t>(data[i]) << 8;
    blockFill_ += n;
    data += n;
    count -= n;
    if (blockFill_ == blockSize_) {
      total_ += blockChecksum(blockFill_);
      blockStart_ += blockFill_;
      blockFill_ = 0;
      blockSum_ = 0;
    }
  }
}

uint32_t RunningChecksum::value() const {
  // Adds the open block's checksum on the fly without changing any state, so value can be asked at
  // any time.
  return blockFill_ == 0 ? total_ : total_ + blockChecksum(blockFill_);
}

uint16_t RunningChecksum::blockChecksum(size_t fill) const {
  const size_t counted = fill & 0xFFFFu;
  // fill is reduced modulo 65536. When fill is 65536 or more but not a multiple of it, blockSum_
  // covers too many bytes, so the first counted bytes are re-read. For example, fill 70000 reads
  // 4464 bytes from address_ + blockStart_.
  if (counted != fill && counted != 0) {
    const std::vector<uint8_t> start = flash_->read(static_cast<uint32_t>(address_ + blockStart_), counted);
    return PacketChecksum(start.data(), start.size());
  }
  uint64_t sum = counted == 0 ? 0 : blockSum_;
  while (sum > 0xFFFFu) sum = (sum & 0xFFFFu) + (sum >> 16);
  return static_cast<uint16_t>(~sum & 0xFFFFu);
}

}  // namespace corvantide::sim

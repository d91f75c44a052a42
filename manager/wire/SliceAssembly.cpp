// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/wire/SliceAssembly.h"

#include <algorithm>

#include "manager/wire/Crc32.h"

namespace corvantide {

void SliceAssembly::reset() {
  count_ = 0;
  next_ = 0;
  length_ = 0;
}

void SliceAssembly::expectStray() {
  strays_[static_cast<size_t>(nextStray_)] = {next_, count_, message_, 0, false};
  nextStray_ = (nextStray_ + 1) % kStrays;
}

bool SliceAssembly::isStray(int index, int count, uint32_t bytes) {
  for (auto& s : strays_) {
    if (s.count != count || s.index != index || !s.bytesKnown || s.bytes != bytes) continue;
    // The message sent again carries the same slice: only elsewhere is it a stray.
    if (s.message == message_ && count_ != 0) return false;
    s = {};
    return true;
  }
  return false;
}

void SliceAssembly::learnStray(int index, int count, uint32_t bytes) {
  for (auto& s : strays_)
    if (s.count == count && s.index == index && s.message == message_ && !s.bytesKnown) {
      s.bytes = bytes;
      s.bytesKnown = true;
    }
}

SliceAssembly::Outcome SliceAssembly::add(const uint8_t* args, int length) {
  completeLength_ = 0;
  if (length < 2) return Outcome::Dropped;
  const int index = args[0];
  const int count = args[1];
  const int dataLength = length - 2;
  // Nothing beyond the 32 slices that fit the buffer is taken.
  if (index >= kMaxSlices || count == 0 || count > kMaxSlices ||
      index * kSliceData + dataLength > kMaxPayload)
    return Outcome::Dropped;
  const uint32_t bytes = Crc32Jam(args + 2, static_cast<size_t>(dataLength));
  if (index == 0) {
    // The sender gave up on the message being assembled: the slice it was
    // waiting for may still come.
    if (count_ != 0) expectStray();
    reset();
    count_ = count;
    message_ = bytes;
  } else if (isStray(index, count, bytes)) {
    return Outcome::Dropped;
  } else if (count_ == 0 || count != count_ || index != next_) {
    // The last slice again, with other bytes: one of the two is a stray.
    if (count == count_ && index == next_ - 1 && bytes != last_) reset();
    return Outcome::Dropped;
  }
  learnStray(index, count, bytes);
  std::copy_n(args + 2, dataLength, buffer_.begin() + index * kSliceData);
  length_ = index * kSliceData + dataLength;
  next_ = index + 1;
  last_ = bytes;
  if (next_ < count_) return Outcome::Accepted;
  completeLength_ = length_;
  reset();
  return Outcome::Complete;
}

}  // namespace corvantide

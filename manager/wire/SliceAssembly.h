// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Joins the data slices of one long payload as they arrive (both ends of the
// link use it). The sender sends slice k+1 only when slice k has been
// acknowledged, so the slices of a message arrive in order and each once,
// and a slice that is not the next one of the message being assembled
// belongs to another message: it is dropped. Slice 0 always starts a new
// message, and a complete message leaves nothing behind for the next.
//
// A slice held up on the way arrives after its sender has given up on the
// message and sent it again from slice 0, possibly in the middle of a later
// message at the very index that message waits for; a slice carries no more
// than its index and count. Two things tell such a stray apart:
// - It is a copy of a slice taken before: when a message is abandoned for a
//   new slice 0, the slice it waited for may still be travelling, and the
//   same slice of the message sent again shows its bytes. A slice with that
//   index, count and bytes in any other message is the stray and is dropped.
// - The last slice taken arriving again with other bytes: one of the two is
//   a stray, and the message is dropped.
// Dropping costs the sender a time-out and a resend; taking a stray would
// complete a message from two.
#include <array>
#include <cstdint>

namespace corvantide {

class SliceAssembly {
 public:
  static constexpr int kMaxSlices = 32;
  static constexpr int kSliceData = 128;
  static constexpr int kMaxPayload = kMaxSlices * kSliceData;

  enum class Outcome { Dropped, Accepted, Complete };

  // One slice's arguments: index, count, then its data. Accepted and Complete
  // slices are acknowledged by the caller; after Complete, payload() holds
  // the joined message until the next slice arrives.
  Outcome add(const uint8_t* args, int length);
  const uint8_t* payload() const { return buffer_.data(); }
  int payloadLength() const { return completeLength_; }

 private:
  // A slice that may still arrive from an abandoned message.
  struct Stray {
    int index = 0;
    int count = 0;         // 0: the entry is free
    uint32_t message = 0;  // the abandoned message's first slice
    uint32_t bytes = 0;    // the slice's bytes, once its message came again
    bool bytesKnown = false;
  };
  static constexpr int kStrays = 8;

  void reset();
  void expectStray();
  // True when the slice is a known stray (it is then forgotten).
  bool isStray(int index, int count, uint32_t bytes);
  void learnStray(int index, int count, uint32_t bytes);

  std::array<uint8_t, kMaxPayload> buffer_{};
  int count_ = 0;  // of the message being assembled; 0: none
  int next_ = 0;   // the index expected next
  int length_ = 0;
  int completeLength_ = 0;
  uint32_t message_ = 0;  // the checksum of its first slice
  uint32_t last_ = 0;     // the checksum of its last slice taken
  std::array<Stray, kStrays> strays_{};
  int nextStray_ = 0;
};

}  // namespace corvantide

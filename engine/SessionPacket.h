// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One request or reply of the update session: a 10-byte head and a payload of
// at most 502 bytes, numbers little-endian. The host and the simulated unit
// both build and read packets through this type.
#include <cstdint>
#include <cstring>

#include "base/LittleEndian.h"
#include "engine/BulkLink.h"

namespace corvantide {

// Command codes of the request's command byte (and of the unit's replies).
inline constexpr uint8_t CMD_HELLO = 0;
inline constexpr uint8_t CMD_DATA = 1;
inline constexpr uint8_t CMD_ACK = 2;  // reply only
inline constexpr uint8_t CMD_BYE = 3;
inline constexpr uint8_t CMD_TOTAL = 4;
inline constexpr uint8_t CMD_BURN = 5;

// ORed into a request's command byte to name the chip that is addressed.
inline constexpr uint8_t FLAG_SUB_BOARD = 0x80;
inline constexpr uint8_t FLAG_KEYBOARD = 0x40;
inline constexpr uint8_t FLAG_SECOND_BOARD = 0x20;

// The flag for a component's target id: 1 and 4 sub-board, 2 and 5 keyboard,
// 3 second main board, anything else none.
uint8_t TargetFlagFor(int targetId);

struct SessionPacket {
  static constexpr int kHeadSize = 10;
  static constexpr int kMaxPayload = kMaxPacket - kHeadSize;

  uint8_t bytes[kMaxPacket] = {};

  uint8_t version() const { return bytes[0]; }
  uint8_t command() const { return bytes[1]; }
  uint16_t length() const { return ReadLe16(bytes + 2); }
  uint32_t sequence() const { return ReadLe32(bytes + 4); }
  // Replies carry their status word where requests carry the sequence.
  uint32_t status() const { return sequence(); }
  uint16_t checksum() const { return ReadLe16(bytes + 8); }
  const uint8_t* payload() const { return bytes + kHeadSize; }
  uint8_t* payload() { return bytes + kHeadSize; }
  // Bytes a packet with this head occupies on the wire.
  int size() const { return kHeadSize + length(); }

  void setHead(uint8_t version, uint8_t command, uint16_t length, uint32_t sequence) {
    bytes[0] = version;
    bytes[1] = command;
    WriteLe16(bytes + 2, length);
    WriteLe32(bytes + 4, sequence);
  }
  void setChecksum(uint16_t value) { WriteLe16(bytes + 8, value); }

  // Whether the payload area starts with the given characters (the length
  // field is not consulted, as the unit's replies are judged by content).
  bool payloadBeginsWith(const char* text, size_t count) const {
    return std::memcmp(payload(), text, count) == 0;
  }
};

// The checksum a packet must carry when sent with the given protocol version:
// the payload's packet checksum, plus (modulo 65536) that of head bytes 0..7
// when the version is not 1. The head must already be in place.
uint16_t SessionChecksum(const SessionPacket& packet, int version);

// The user-facing text of a reply status word; nullptr for 0 and for codes
// that carry no message.
const char* StatusMessage(uint32_t status);

}  // namespace corvantide

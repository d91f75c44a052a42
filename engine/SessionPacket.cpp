// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SessionPacket.h"

#include "package/Checksum.h"

namespace corvantide {

// An id outside 1..5 gets no flag, so the command byte goes out unchanged.
uint8_t TargetFlagFor(int targetId) {
  switch (targetId) {
    case 1:
    case 4:
      return FLAG_SUB_BOARD;
    case 2:
    case 5:
      return FLAG_KEYBOARD;
    case 3:
      return FLAG_SECOND_BOARD;
    default:
      return 0;
  }
}

uint16_t SessionChecksum(const SessionPacket& packet, int version) {
  // A length beyond the packet (only a malformed head has one) stops at its end.
  const size_t length =
      packet.length() < SessionPacket::kMaxPayload ? packet.length() : SessionPacket::kMaxPayload;
  // The checksum field itself (head bytes 8 and 9) is never summed, so the result can be written
  // into the head afterwards.
  uint32_t sum = PacketChecksum(packet.payload(), length);
  if (version != 1) sum += PacketChecksum(packet.bytes, 8);
  // Only the low 16 bits are carried.
  return static_cast<uint16_t>(sum);
}

// Status words outside 1..6, including 0 for success, have no text.
const char* StatusMessage(uint32_t status) {
  switch (status) {
    case 1:
      return "Data error.";
    case 2:
      return "Checksum error.";
    case 3:
      return "Handshake pack error.";
    case 4:
      return "Handwave pack error.";
    case 5:
      return "Handshake error.";
    case 6:
      return "Failed to write flash.";
    default:
      return nullptr;
  }
}

}  // namespace corvantide

#include "sim/update/UpdateModeUnit.h"

#include <cstring>
#include <vector>

#include "engine/IdentityTags.h"
#include "package/Checksum.h"

namespace corvantide::sim {

namespace {

constexpr uint8_t kFlagBits = FLAG_SUB_BOARD | FLAG_KEYBOARD | FLAG_SECOND_BOARD;

FlashChip chipForFlags(uint8_t flags) {
  switch (flags) {
    case FLAG_SUB_BOARD:
      return FlashChip::SubBoard;
    case FLAG_KEYBOARD:
      return FlashChip::Keyboard;
    case FLAG_SECOND_BOARD:
      return FlashChip::SecondBoard;
    default:
      return FlashChip::Main;
  }
}

// The target id whose block size the chip's own total uses.
int checksumTargetFor(FlashChip chip) {
  return static_cast<int>(chip);
}

// What the unit answers each request with: hello and bye replies carry the bare
// code, data and end packets are acknowledged, start and total echo the request.
uint8_t replyCommandFor(uint8_t requestCommand) {
  switch (requestCommand & ~kFlagBits) {
    case CMD_HELLO:
      return CMD_HELLO;
    case CMD_DATA:
      return CMD_ACK;
    case CMD_BYE:
      return CMD_BYE;
    default:
      return requestCommand;
  }
}

bool isPacket(const SessionPacket& packet, int count) {
  const uint8_t flags = packet.command() & kFlagBits;
  const uint8_t code = packet.command() & ~kFlagBits;
  const bool oneFlagAtMost = (flags & (flags - 1)) == 0;
  return packet.length() + SessionPacket::kHeadSize == count && oneFlagAtMost && code <= CMD_BURN &&
         code != CMD_ACK;
}

}  // namespace

const char* FlashChipName(FlashChip chip) {
  constexpr const char* kNames[] = {"main", "sub", "keyboard", "second"};
  return kNames[static_cast<int>(chip)];
}

FlashChip FlashChipForTarget(int targetId) {
  return chipForFlags(TargetFlagFor(targetId));
}

UpdateModeUnit::UpdateModeUnit(const UpdateUnitOptions& options) : m_options(options) {}

void UpdateModeUnit::unplug() {
  m_unplugged = true;
  m_replySize = 0;
}

bool UpdateModeUnit::hostWrite(const uint8_t* data, int count) {
  if (m_unplugged) return false;
  if (m_options.unplugAfter > 0 && m_counters.requests >= m_options.unplugAfter) {
    unplug();
    return false;
  }
  if (count < SessionPacket::kHeadSize || count > kMaxPacket) {
    ++m_counters.ignoredWrites;
    return true;
  }
  std::memcpy(m_request.bytes, data, static_cast<size_t>(count));
  if (!isPacket(m_request, count)) {
    ++m_counters.ignoredWrites;
    return true;
  }
  ++m_counters.requests;
  m_replySize = 0;
  handle();
  return true;
}

int UpdateModeUnit::hostRead(uint8_t* buffer, int capacity) {
  if (m_unplugged) return -1;
  if (m_replySize == 0 || capacity <= 0) return 0;
  const int size = m_replySize < capacity ? m_replySize : capacity;
  std::memcpy(buffer, m_reply.bytes, static_cast<size_t>(size));
  m_replySize = 0;
  return size;
}

void UpdateModeUnit::handle() {
  const uint8_t command = m_request.command();
  const uint8_t code = command & ~kFlagBits;
  const FlashChip chip = chipForFlags(command & kFlagBits);
  // The probe is the farewell packet sent before any session, with sequence
  // 0 and protocol version 1 whatever the unit speaks.
  const bool probe = code == CMD_BYE && m_request.sequence() == 0;
  if (m_request.checksum() != SessionChecksum(m_request, probe ? 1 : m_options.protocolVersion)) {
    ++m_counters.badChecksums;
    refuseChecksum();
    return;
  }
  switch (code) {
    case CMD_HELLO:
      handleHello();
      break;
    case CMD_DATA:
      if (m_request.length() == 0) {
        ++m_counters.ends;
        reply(CMD_ACK, m_started ? 0 : 1);
      } else {
        handleData(chip);
      }
      break;
    case CMD_TOTAL:
      handleTotal(chip);
      break;
    case CMD_BURN:
      handleStart(chip);
      break;
    default:
      if (probe) {
        handleProbe(chip);
      } else {
        handleBye();
      }
      break;
  }
}

void UpdateModeUnit::handleProbe(FlashChip chip) {
  ++m_counters.probes;
  m_greeted = false;
  m_started = false;
  if (chip == FlashChip::SubBoard && m_options.subBoard == ControllerVariant::Gd32) {
    reply(CMD_ACK | FLAG_SUB_BOARD, 4);
  } else if (chip == FlashChip::Keyboard && m_options.keyboard == ControllerVariant::Gd32) {
    reply(CMD_ACK | FLAG_KEYBOARD, 4);
  } else {
    reply(CMD_BYE, 0, "bye", 3);
  }
}

void UpdateModeUnit::handleHello() {
  ++m_counters.hellos;
  if (m_request.length() != 5 || !m_request.payloadBeginsWith("hello", 5)) {
    reply(CMD_HELLO, 3);
    return;
  }
  m_greeted = true;
  m_started = false;
  uint8_t payload[5 + 1 + kIdentityTagSize] = {'h', 'e', 'l', 'l', 'o', 0};
  const char* tag = IdentityTag(m_options.edition);
  if (tag == nullptr) {
    reply(CMD_HELLO, 0, payload, 5);
    return;
  }
  std::memcpy(payload + 6, tag, kIdentityTagSize);
  reply(CMD_HELLO, 0, payload, sizeof payload);
}

void UpdateModeUnit::handleStart(FlashChip chip) {
  ++m_counters.starts;
  if (!m_greeted) {
    reply(m_request.command(), 5);
    return;
  }
  if (m_request.length() != 4) {
    reply(m_request.command(), 1);
    return;
  }
  m_started = true;
  m_chip = chip;
  m_startAddress = ReadLe32(m_request.payload());
  m_received = 0;
  uint8_t echo[4];
  WriteLe32(echo, m_startAddress + (m_options.wrongStarts > 0 ? 1 : 0));
  if (m_options.wrongStarts > 0) --m_options.wrongStarts;
  reply(m_request.command(), 0, echo, 4);
}

void UpdateModeUnit::handleData(FlashChip chip) {
  ++m_counters.dataPackets;
  if (!m_started || chip != m_chip) {
    reply(CMD_ACK, 1);
    return;
  }
  if (m_options.checksumErrors > 0) {
    --m_options.checksumErrors;
    reply(CMD_ACK, 2);
    return;
  }
  const uint64_t count = m_request.length();
  const uint64_t failAt = static_cast<uint64_t>(m_options.flashFailOffset);
  const bool failHere = m_options.flashFailOffset >= 0 && failAt >= m_received && failAt < m_received + count;
  const bool pastEnd = m_startAddress + m_received + count > (UINT64_C(1) << 32);
  if (failHere || pastEnd) {
    if (failHere) m_options.flashFailOffset = -1;
    reply(CMD_ACK, 6);
    return;
  }
  m_flash[static_cast<int>(m_chip)].write(static_cast<uint32_t>(m_startAddress + m_received),
                                          m_request.payload(), count);
  m_received += count;
  reply(CMD_ACK, 0);
}

void UpdateModeUnit::handleTotal(FlashChip chip) {
  ++m_counters.totals;
  const int width = m_request.length();
  if (!m_started || chip != m_chip || (width != 4 && width != 8)) {
    reply(m_request.command(), 1);
    return;
  }
  const std::vector<uint8_t> written =
      m_flash[static_cast<int>(m_chip)].read(m_startAddress, static_cast<size_t>(m_received));
  uint32_t total = FileChecksum(written.data(), written.size(), checksumTargetFor(m_chip));
  if (m_options.wrongTotals > 0) {
    --m_options.wrongTotals;
    total += 1;
  }
  uint8_t payload[8];
  WriteLe64(payload, total);
  reply(m_request.command(), 0, payload, width);
}

void UpdateModeUnit::handleBye() {
  ++m_counters.byes;
  m_greeted = false;
  m_started = false;
  reply(CMD_BYE, 0, "bye", 3);
}

void UpdateModeUnit::refuseChecksum() {
  const uint8_t command = replyCommandFor(m_request.command());
  reply(command, command == CMD_ACK ? 2 : 3);
}

void UpdateModeUnit::reply(uint8_t command, uint32_t status, const void* payload, int length) {
  const int version = m_options.protocolVersion;
  m_reply.setHead(static_cast<uint8_t>(version), command, static_cast<uint16_t>(length), status);
  if (length > 0) std::memcpy(m_reply.payload(), payload, static_cast<size_t>(length));
  m_reply.setChecksum(SessionChecksum(m_reply, version));
  m_replySize = SessionPacket::kHeadSize + length;
  if (m_options.dropReplies > 0) {
    --m_options.dropReplies;
    ++m_counters.droppedReplies;
    m_replySize = 0;
  } else if (m_options.corruptReplies > 0) {
    --m_options.corruptReplies;
    ++m_counters.corruptedReplies;
    m_reply.bytes[1] ^= 0xFF;
    if (length > 0) m_reply.bytes[SessionPacket::kHeadSize] ^= 0xFF;
  }
}

}  // namespace corvantide::sim

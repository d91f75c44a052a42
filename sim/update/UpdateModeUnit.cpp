// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/update/UpdateModeUnit.h"

#include <chrono>
#include <thread>

#include <cstring>

#include "engine/IdentityTags.h"

namespace corvantide::sim {

namespace {

// A request's command byte is a code plus at most one of these flags.
constexpr uint8_t kFlagBits = FLAG_SUB_BOARD | FLAG_KEYBOARD | FLAG_SECOND_BOARD;

FlashChip chipForFlags(uint8_t flags) {
  // Only an exact single flag selects a chip. No flag maps to Main, and isPacket refuses combined
  // flags before handle runs.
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
      // Everything else is echoed whole, flag included. A total request for the keyboard is
      // answered with the same flagged command.
      return requestCommand;
  }
}

bool isPacket(const SessionPacket& packet, int count) {
  const uint8_t flags = packet.command() & kFlagBits;
  const uint8_t code = packet.command() & ~kFlagBits;
  // Clearing the lowest set bit leaves zero only for zero or one flag. With flags 0, flags - 1 is
  // -1 after promotion and the result is still 0.
  const bool oneFlagAtMost = (flags & (flags - 1)) == 0;
  // The length field must account for every byte written. ACK is a reply code, so a request
  // carrying it is refused.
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

UpdateModeUnit::UpdateModeUnit(const UpdateUnitOptions& options)
    : options_(options), unplugged_(options.unplugAfter == 0) {}

void UpdateModeUnit::unplug() {
  unplugged_ = true;
  replySize_ = 0;
}

bool UpdateModeUnit::hostWrite(const uint8_t* data, int count) {
  if (unplugged_) return false;
  // Counts only accepted requests. With unplugAfter 3, three requests are handled and the fourth
  // write unplugs the unit and fails.
  if (options_.unplugAfter >= 0 && counters_.requests >= options_.unplugAfter) {
    unplug();
    return false;
  }
  // The size is checked before the copy into request_. A rejected write still reports success but
  // leaves no reply, so the host's following read fails.
  if (count < SessionPacket::kHeadSize || count > kMaxPacket) {
    ++counters_.ignoredWrites;
    return true;
  }
  std::memcpy(request_.bytes, data, static_cast<size_t>(count));
  if (!isPacket(request_, count)) {
    ++counters_.ignoredWrites;
    return true;
  }
  ++counters_.requests;
  if (options_.slowMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(options_.slowMs));
  // Any unread earlier reply is discarded here.
  replySize_ = 0;
  handle();
  return true;
}

int UpdateModeUnit::hostRead(uint8_t* buffer, int capacity) {
  if (unplugged_) return -1;
  if (replySize_ == 0 || capacity <= 0) return 0;
  // One reply is read once. A buffer that is too small gets the first bytes, and the rest is lost.
  const int size = replySize_ < capacity ? replySize_ : capacity;
  std::memcpy(buffer, reply_.bytes, static_cast<size_t>(size));
  replySize_ = 0;
  return size;
}

void UpdateModeUnit::handle() {
  const uint8_t command = request_.command();
  const uint8_t code = command & ~kFlagBits;
  const FlashChip chip = chipForFlags(command & kFlagBits);
  // The probe is the farewell packet sent before any session, with sequence
  // 0 and protocol version 1 whatever the unit speaks.
  const bool probe = code == CMD_BYE && request_.sequence() == 0;
  // A probe's checksum is checked as protocol version 1. Every other request uses the unit's own
  // version.
  if (request_.checksum() != SessionChecksum(request_, probe ? 1 : options_.protocolVersion)) {
    ++counters_.badChecksums;
    refuseChecksum();
    return;
  }
  switch (code) {
    case CMD_HELLO:
      handleHello();
      break;
    case CMD_DATA:
      // A data packet with no payload is the end packet. It is acknowledged with 0 inside a
      // started session and 1 otherwise.
      if (request_.length() == 0) {
        ++counters_.ends;
        reply(CMD_ACK, started_ ? 0 : 1);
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
      // Reached for CMD_BYE and any other code not listed above. Only a bye with sequence 0 is a
      // probe; every other code here ends the session as a bye.
      if (probe) {
        handleProbe(chip);
      } else {
        handleBye();
      }
      break;
  }
}

void UpdateModeUnit::handleProbe(FlashChip chip) {
  ++counters_.probes;
  greeted_ = false;
  started_ = false;
  // A Gd32 sub-board or keyboard answers a probe with a flagged ACK of status 4. Otherwise the
  // probe gets a plain bye.
  if (chip == FlashChip::SubBoard && options_.subBoard == ControllerVariant::Gd32) {
    reply(CMD_ACK | FLAG_SUB_BOARD, 4);
  } else if (chip == FlashChip::Keyboard && options_.keyboard == ControllerVariant::Gd32) {
    reply(CMD_ACK | FLAG_KEYBOARD, 4);
  } else {
    reply(CMD_BYE, 0, "bye", 3);
  }
}

void UpdateModeUnit::handleHello() {
  ++counters_.hellos;
  // The payload must be exactly "hello"; anything else gets status 3 and leaves the session state
  // unchanged.
  if (request_.length() != 5 || !request_.payloadBeginsWith("hello", 5)) {
    reply(CMD_HELLO, 3);
    return;
  }
  greeted_ = true;
  started_ = false;
  // The reply is "hello", a zero byte, then the tag. Without a tag only the 5 letters go out.
  uint8_t payload[5 + 1 + kIdentityTagSize] = {'h', 'e', 'l', 'l', 'o', 0};
  const char* tag = IdentityTag(options_.edition);
  if (tag == nullptr) {
    reply(CMD_HELLO, 0, payload, 5);
    return;
  }
  std::memcpy(payload + 6, tag, kIdentityTagSize);
  reply(CMD_HELLO, 0, payload, sizeof payload);
}

void UpdateModeUnit::handleStart(FlashChip chip) {
  ++counters_.starts;
  // A start before a hello gets status 5, and a payload that is not 4 bytes gets status 1.
  if (!greeted_) {
    reply(request_.command(), 5);
    return;
  }
  if (request_.length() != 4) {
    reply(request_.command(), 1);
    return;
  }
  started_ = true;
  chip_ = chip;
  startAddress_ = ReadLe32(request_.payload());
  received_ = 0;
  // A new start resets the received count and the running total. Flash written earlier is kept.
  total_.reset(checksumTargetFor(chip), flash_[static_cast<int>(chip)], startAddress_);
  uint8_t echo[4];
  // While wrongStarts lasts, the echoed address is one too high: 0x08000000 comes back as
  // 0x08000001.
  WriteLe32(echo, startAddress_ + (options_.wrongStarts > 0 ? 1 : 0));
  if (options_.wrongStarts > 0) --options_.wrongStarts;
  reply(request_.command(), 0, echo, 4);
}

void UpdateModeUnit::handleData(FlashChip chip) {
  ++counters_.dataPackets;
  if (!started_ || chip != chip_) {
    reply(CMD_ACK, 1);
    return;
  }
  // An injected checksum error refuses the packet without writing it. Each one is used up once.
  if (options_.checksumErrors > 0) {
    --options_.checksumErrors;
    reply(CMD_ACK, 2);
    return;
  }
  const uint64_t count = request_.length();
  const uint64_t failAt = static_cast<uint64_t>(options_.flashFailOffset);
  // Fails when the offset falls in this packet's range. With offset 1000, received 960 and count
  // 64 it fails once; setting -1 lets the retry succeed. pastEnd keeps the address from wrapping
  // past 32 bits.
  const bool failHere = options_.flashFailOffset >= 0 && failAt >= received_ && failAt < received_ + count;
  const bool pastEnd = startAddress_ + received_ + count > (UINT64_C(1) << 32);
  if (failHere || pastEnd) {
    if (failHere) options_.flashFailOffset = -1;
    reply(CMD_ACK, 6);
    return;
  }
  flash_[static_cast<int>(chip_)].write(static_cast<uint32_t>(startAddress_ + received_), request_.payload(),
                                        count);
  // The same bytes go to flash and to the running total, in arrival order.
  total_.add(request_.payload(), count);
  received_ += count;
  reply(CMD_ACK, 0);
}

void UpdateModeUnit::handleTotal(FlashChip chip) {
  ++counters_.totals;
  const int width = request_.length();
  if (!started_ || chip != chip_ || (width != 4 && width != 8)) {
    reply(request_.command(), 1);
    return;
  }
  uint32_t total = total_.value();
  if (options_.wrongTotals > 0) {
    --options_.wrongTotals;
    total += 1;
  }
  uint8_t payload[8];
  // Written as 64-bit little-endian, so a 4-byte reply carries the low 32 bits and an 8-byte reply
  // adds four zero bytes.
  WriteLe64(payload, total);
  reply(request_.command(), 0, payload, width);
}

void UpdateModeUnit::handleBye() {
  ++counters_.byes;
  greeted_ = false;
  started_ = false;
  reply(CMD_BYE, 0, "bye", 3);
}

void UpdateModeUnit::refuseChecksum() {
  const uint8_t command = replyCommandFor(request_.command());
  // A refused data packet is acknowledged with status 2; any other request gets status 3.
  reply(command, command == CMD_ACK ? 2 : 3);
}

void UpdateModeUnit::reply(uint8_t command, uint32_t status, const void* payload, int length) {
  const int version = options_.protocolVersion;
  // Replies use the unit's protocol version, even for a probe.
  reply_.setHead(static_cast<uint8_t>(version), command, static_cast<uint16_t>(length), status);
  if (length > 0) std::memcpy(reply_.payload(), payload, static_cast<size_t>(length));
  reply_.setChecksum(SessionChecksum(reply_, version));
  replySize_ = SessionPacket::kHeadSize + length;
  // At most one fault per reply, and dropping comes first. A corrupted reply has its bytes flipped
  // after the checksum was set.
  if (options_.dropReplies > 0) {
    --options_.dropReplies;
    ++counters_.droppedReplies;
    replySize_ = 0;
  } else if (options_.corruptReplies > 0) {
    --options_.corruptReplies;
    ++counters_.corruptedReplies;
    reply_.bytes[1] ^= 0xFF;
    if (length > 0) reply_.bytes[SessionPacket::kHeadSize] ^= 0xFF;
  }
}

}  // namespace corvantide::sim

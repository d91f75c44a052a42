// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/UpdateEngine.h"

#include <cstring>

#include "engine/IdentityTags.h"
#include "package/Checksum.h"

namespace corvantide {

// The factory is called once; the engine keeps every candidate link it returns and picks one in
// open().
UpdateEngine::UpdateEngine(const LinkFactory& links, EngineProfile profile) : profile_(profile) {
  if (links) links_ = links();
}

UpdateEngine::~UpdateEngine() {
  for (auto& link : links_) {
    // Every link left open is closed, whether or not it was the chosen one.
    if (link && link->isOpen()) link->close();
  }
}

const char* UpdateEngine::linkKind() const {
  return link_ ? link_->kind() : "none";
}

bool UpdateEngine::open() {
  // All links are closed first, so at most one is open after the search.
  for (auto& link : links_) {
    if (link && link->isOpen()) link->close();
  }
  link_ = nullptr;
  // Links are tried in the factory's order; the first to open becomes the link that every transfer
  // uses.
  for (auto& link : links_) {
    if (link && link->open()) {
      link_ = link.get();
      return true;
    }
  }
  return false;
}

void UpdateEngine::close() {
  if (link_ && link_->isOpen()) link_->close();
  link_ = nullptr;
}

void UpdateEngine::buildRequest(uint8_t command, int length, int targetId) {
  SessionState& state = SessionState::instance();
  // The sequence number is used and then advanced, and the chip flag goes into the command byte.
  packet_.setHead(static_cast<uint8_t>(targetVersion_), command | TargetFlagFor(targetId),
                  static_cast<uint16_t>(length), state.sequenceCounter++);
  // The checksum is set last, because for versions other than 1 it covers head bytes 0..7.
  packet_.setChecksum(SessionChecksum(packet_, targetVersion_));
}

void UpdateEngine::sendRequest() {
  // The write result is not checked here; a failed send shows up as a missing or wrong reply.
  if (link_) link_->write(packet_.bytes, packet_.size());
}

bool UpdateEngine::readReply() {
  int delivered = 0;
  const int result = link_ ? link_->read(packet_.bytes, kMaxPacket, delivered) : kLinkNoDevice;
  // A read that failed or delivered nothing counts as no reply.
  if ((result != kLinkDone && result != kLinkShort) || delivered <= 0) return false;
  // Bytes past the reply are zeroed, so content checks that ignore the length, such as
  // payloadBeginsWith, never see an earlier packet's bytes.
  if (delivered < kMaxPacket) std::memset(packet_.bytes + delivered, 0, kMaxPacket - delivered);
  return true;
}

bool UpdateEngine::Probe(int targetId) {
  SessionState& state = SessionState::instance();
  // A probe restarts the numbering: its own request carries 0, and the next request built takes 1.
  state.sequenceCounter = 1;
  // A probe always speaks version 1; the version in the unit's reply then decides the checksum of
  // the requests that follow.
  targetVersion_ = 1;
  std::memcpy(packet_.payload(), "bye", 3);
  packet_.setHead(1, CMD_BYE | TargetFlagFor(targetId), 3, 0);
  packet_.setChecksum(SessionChecksum(packet_, 1));
  sendRequest();

  // With the macOS profile the variants are cleared before every probe, so only this probe's
  // replies can set them.
  if (profile_ == EngineProfile::MacOS) {
    state.subBoardIsGd32 = false;
    state.keyboardIsGd32 = false;
  }
  bool answered = false;
  // Up to two replies are read, stopping at the first that answers; a failed read uses up one of
  // the two.
  for (int reads = 0; reads < 2 && !answered; ++reads) {
    if (!readReply()) continue;
    targetVersion_ = packet_.version();
    const uint8_t command = packet_.command();
    const bool status4 = packet_.status() == 4;
    // A bye or an ack with status 4 is an answer. An ack with status 4 that carries the sub-board
    // or keyboard flag also marks that chip as GD32.
    answered = command == CMD_BYE || (command == CMD_ACK && status4);
    if (command == (CMD_ACK | FLAG_SUB_BOARD) && status4) {
      state.subBoardIsGd32 = true;
      answered = true;
    }
    if (command == (CMD_ACK | FLAG_KEYBOARD) && status4) {
      state.keyboardIsGd32 = true;
      answered = true;
    }
  }
  // This overrides whatever the replies said.
  if (state.unitWithoutIdentity) {
    state.subBoardIsGd32 = false;
    state.keyboardIsGd32 = false;
  }
  return answered;
}

bool UpdateEngine::Hello(int targetId, int* identity) {
  std::memcpy(packet_.payload(), "hello", 5);
  buildRequest(CMD_HELLO, 5, targetId);
  sendRequest();
  if (!readReply()) return false;
  if (packet_.command() != CMD_HELLO || !packet_.payloadBeginsWith("hello", 5)) return false;
  // The tag is read only from a reply longer than the bare "hello"; an edition of 0 leaves
  // *identity as it was.
  if (identity && packet_.length() > 5) {
    const int edition = EditionFromTag(packet_.bytes + kIdentityTagOffset);
    if (edition != 0) *identity = edition;
  }
  return true;
}

bool UpdateEngine::Start(int targetId, uint32_t flashAddress) {
  WriteLe32(packet_.payload(), flashAddress);
  buildRequest(CMD_BURN, 4, targetId);
  sendRequest();
  if (!readReply()) return false;
  // The start succeeds only with status 0 and the flash address echoed back in the payload.
  return packet_.status() == 0 && ReadLe32(packet_.payload()) == flashAddress;
}

DataReply UpdateEngine::Data(int targetId, const uint8_t* chunk, int count) {
  // count is clamped to 0..kMaxPayload, so the copy stays inside the payload area; with 0 nothing
  // is copied.
  if (count < 0) count = 0;
  if (count > SessionPacket::kMaxPayload) count = SessionPacket::kMaxPayload;
  if (count > 0) std::memcpy(packet_.payload(), chunk, static_cast<size_t>(count));
  buildRequest(CMD_DATA, count, targetId);
  sendRequest();
  DataReply reply;
  // Without a reply, the default DataReply is returned with replied unset.
  if (!readReply()) return reply;
  reply.replied = true;
  reply.command = packet_.command();
  reply.status = packet_.status();
  return reply;
}

void UpdateEngine::End(int targetId) {
  // An empty data request ends the component; its reply is read but not checked.
  buildRequest(CMD_DATA, 0, targetId);
  sendRequest();
  readReply();
}

TotalResult UpdateEngine::Total(int targetId, const uint8_t* data, size_t size) {
  TotalResult result;
  result.hostValue = FileChecksum(data, size, targetId);
  // The macOS profile sends the total as 8 bytes and the Windows profile as 4; the reply is read
  // at the same width.
  const bool wide = profile_ == EngineProfile::MacOS;
  if (wide) {
    WriteLe64(packet_.payload(), result.hostValue);
  } else {
    WriteLe32(packet_.payload(), result.hostValue);
  }
  buildRequest(CMD_TOTAL, wide ? 8 : 4, targetId);
  sendRequest();
  if (!readReply()) return result;
  result.replied = true;
  result.unitValue = wide ? ReadLe64(packet_.payload()) : ReadLe32(packet_.payload());
  result.matches = result.unitValue == result.hostValue;
  if (!result.matches && targetId == 2) {
    // Some keyboard controllers sum over the sub-board's 2048-byte blocks.
    const uint32_t second = FileChecksum(data, size, 1);
    // Only the low 32 bits of the unit's value are compared with that sum.
    result.matches = static_cast<uint32_t>(result.unitValue) == second;
  }
  return result;
}

bool UpdateEngine::Bye(int targetId) {
  std::memcpy(packet_.payload(), "bye", 3);
  buildRequest(CMD_BYE, 3, targetId);
  sendRequest();
  const bool ok = readReply() && packet_.command() == CMD_BYE && packet_.payloadBeginsWith("bye", 3);
  // The link is closed whatever the reply, so a failed bye still ends the session.
  close();
  return ok;
}

}  // namespace corvantide

#include "engine/UpdateEngine.h"

#include <cstring>

#include "engine/IdentityTags.h"
#include "package/Checksum.h"

namespace corvantide {

UpdateEngine::UpdateEngine(const LinkFactory& links, EngineProfile profile) : m_profile(profile) {
  if (links) m_links = links();
}

UpdateEngine::~UpdateEngine() {
  for (auto& link : m_links) {
    if (link && link->isOpen()) link->close();
  }
}

const char* UpdateEngine::linkKind() const {
  return m_link ? m_link->kind() : "none";
}

bool UpdateEngine::open() {
  for (auto& link : m_links) {
    if (link && link->isOpen()) link->close();
  }
  m_link = nullptr;
  for (auto& link : m_links) {
    if (link && link->open()) {
      m_link = link.get();
      return true;
    }
  }
  return false;
}

void UpdateEngine::close() {
  if (m_link && m_link->isOpen()) m_link->close();
  m_link = nullptr;
}

void UpdateEngine::buildRequest(uint8_t command, int length, int targetId) {
  SessionState& state = SessionState::instance();
  m_packet.setHead(static_cast<uint8_t>(m_targetVersion), command | TargetFlagFor(targetId),
                   static_cast<uint16_t>(length), state.sequenceCounter++);
  m_packet.setChecksum(SessionChecksum(m_packet, m_targetVersion));
}

void UpdateEngine::sendRequest() {
  if (m_link) m_link->write(m_packet.bytes, m_packet.size());
}

bool UpdateEngine::readReply() {
  int delivered = 0;
  const int result = m_link ? m_link->read(m_packet.bytes, kMaxPacket, delivered) : kLinkNoDevice;
  if ((result != kLinkDone && result != kLinkShort) || delivered <= 0) return false;
  if (delivered < kMaxPacket) std::memset(m_packet.bytes + delivered, 0, kMaxPacket - delivered);
  return true;
}

void UpdateEngine::Probe(int targetId) {
  SessionState& state = SessionState::instance();
  state.sequenceCounter = 1;
  m_targetVersion = 1;
  std::memcpy(m_packet.payload(), "bye", 3);
  m_packet.setHead(1, CMD_BYE | TargetFlagFor(targetId), 3, 0);
  m_packet.setChecksum(SessionChecksum(m_packet, 1));
  sendRequest();

  if (m_profile == EngineProfile::MacOS) {
    state.subBoardIsGd32 = false;
    state.keyboardIsGd32 = false;
  }
  for (int reads = 0; reads < 2; ++reads) {
    if (!readReply()) continue;
    m_targetVersion = m_packet.version();
    const uint8_t command = m_packet.command();
    const bool status4 = m_packet.status() == 4;
    if (command == CMD_BYE || (command == CMD_ACK && status4)) break;
    if (command == (CMD_ACK | FLAG_SUB_BOARD) && status4) {
      state.subBoardIsGd32 = true;
      break;
    }
    if (command == (CMD_ACK | FLAG_KEYBOARD) && status4) {
      state.keyboardIsGd32 = true;
      break;
    }
  }
  if (state.unitWithoutIdentity) {
    state.subBoardIsGd32 = false;
    state.keyboardIsGd32 = false;
  }
}

bool UpdateEngine::Hello(int targetId, int* identity) {
  std::memcpy(m_packet.payload(), "hello", 5);
  buildRequest(CMD_HELLO, 5, targetId);
  sendRequest();
  if (!readReply()) return false;
  if (m_packet.command() != CMD_HELLO || !m_packet.payloadBeginsWith("hello", 5)) return false;
  if (identity && m_packet.length() > 5) {
    const int edition = EditionFromTag(m_packet.bytes + kIdentityTagOffset);
    if (edition != 0) *identity = edition;
  }
  return true;
}

bool UpdateEngine::Start(int targetId, uint32_t flashAddress) {
  WriteLe32(m_packet.payload(), flashAddress);
  buildRequest(CMD_BURN, 4, targetId);
  sendRequest();
  if (!readReply()) return false;
  return m_packet.status() == 0 && ReadLe32(m_packet.payload()) == flashAddress;
}

DataReply UpdateEngine::Data(int targetId, const uint8_t* chunk, int count) {
  if (count < 0) count = 0;
  if (count > SessionPacket::kMaxPayload) count = SessionPacket::kMaxPayload;
  if (count > 0) std::memcpy(m_packet.payload(), chunk, static_cast<size_t>(count));
  buildRequest(CMD_DATA, count, targetId);
  sendRequest();
  DataReply reply;
  if (!readReply()) return reply;
  reply.replied = true;
  reply.command = m_packet.command();
  reply.status = m_packet.status();
  return reply;
}

void UpdateEngine::End(int targetId) {
  buildRequest(CMD_DATA, 0, targetId);
  sendRequest();
  readReply();
}

TotalResult UpdateEngine::Total(int targetId, const uint8_t* data, size_t size) {
  TotalResult result;
  result.hostValue = FileChecksum(data, size, targetId);
  const bool wide = m_profile == EngineProfile::MacOS;
  if (wide) {
    WriteLe64(m_packet.payload(), result.hostValue);
  } else {
    WriteLe32(m_packet.payload(), result.hostValue);
  }
  buildRequest(CMD_TOTAL, wide ? 8 : 4, targetId);
  sendRequest();
  if (!readReply()) return result;
  result.replied = true;
  result.unitValue = wide ? ReadLe64(m_packet.payload()) : ReadLe32(m_packet.payload());
  result.matches = result.unitValue == result.hostValue;
  if (!result.matches && targetId == 2) {
    // Some keyboard controllers sum over the sub-board's 2048-byte blocks.
    const uint32_t second = FileChecksum(data, size, 1);
    result.matches = static_cast<uint32_t>(result.unitValue) == second;
  }
  return result;
}

bool UpdateEngine::Bye(int targetId) {
  std::memcpy(m_packet.payload(), "bye", 3);
  buildRequest(CMD_BYE, 3, targetId);
  sendRequest();
  const bool ok = readReply() && m_packet.command() == CMD_BYE && m_packet.payloadBeginsWith("bye", 3);
  close();
  return ok;
}

}  // namespace corvantide

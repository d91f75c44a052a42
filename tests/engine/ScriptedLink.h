// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A link that records what the engine writes and hands back scripted replies;
// the wire outlives the engine that owns the links.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/BulkLink.h"
#include "engine/SessionPacket.h"

namespace corvantide::testkit {

using Bytes = std::vector<uint8_t>;

struct ScriptedWire {
  bool opens = true;
  bool open = false;
  int openCalls = 0;
  int closeCalls = 0;
  int openedWhileOpen = 0;  // a second claim of an interface already claimed
  std::vector<Bytes> written;
  // nullopt: the read fails with nothing delivered.
  std::deque<std::optional<Bytes>> replies;
  int reads = 0;
};

class ScriptedLink : public BulkLink {
 public:
  ScriptedLink(ScriptedWire& wire, const char* kind) : wire_(wire), kind_(kind) {}
  const char* kind() const override { return kind_; }
  bool open() override {
    ++wire_.openCalls;
    if (wire_.open) ++wire_.openedWhileOpen;
    if (wire_.opens) wire_.open = true;
    return wire_.opens;
  }
  bool isOpen() const override { return wire_.open; }
  void close() override {
    ++wire_.closeCalls;
    wire_.open = false;
  }
  int write(const uint8_t* data, int count) override {
    wire_.written.emplace_back(data, data + count);
    return kLinkDone;
  }
  int read(uint8_t* buffer, int count, int& delivered) override {
    ++wire_.reads;
    delivered = 0;
    if (wire_.replies.empty() || !wire_.replies.front()) {
      if (!wire_.replies.empty()) wire_.replies.pop_front();
      return kLinkFailed;
    }
    const Bytes reply = *wire_.replies.front();
    wire_.replies.pop_front();
    delivered = static_cast<int>(reply.size()) < count ? static_cast<int>(reply.size()) : count;
    std::copy(reply.begin(), reply.begin() + delivered, buffer);
    return kLinkDone;
  }

 private:
  ScriptedWire& wire_;
  const char* kind_;
};

inline LinkFactory ScriptedFactory(ScriptedWire& wire, const char* kind = "scripted") {
  return [&wire, kind] {
    std::vector<std::unique_ptr<BulkLink>> links;
    links.push_back(std::make_unique<ScriptedLink>(wire, kind));
    return links;
  };
}

// A reply as the unit would send it; length is the payload's size unless given.
inline Bytes Reply(uint8_t version, uint8_t command, uint32_t status, const std::string& payload = {},
                   int length = -1) {
  SessionPacket packet;
  packet.setHead(version, command, static_cast<uint16_t>(length < 0 ? payload.size() : length), status);
  std::copy(payload.begin(), payload.end(), packet.payload());
  return Bytes(packet.bytes, packet.bytes + SessionPacket::kHeadSize + payload.size());
}

inline Bytes Le(uint64_t value, int width) {
  Bytes out(8);
  WriteLe64(out.data(), value);
  out.resize(static_cast<size_t>(width));
  return out;
}

inline std::string Text(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace corvantide::testkit

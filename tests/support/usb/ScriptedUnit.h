// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A unit reduced to a script for link tests: it answers a request whose
// payload is "bye" with a "bye" reply, "hello" with "hello", any other
// packet with an acknowledgement, and ignores the 64-byte 0x88 recovery
// block. Plugs into UsbTestbed through modelOf().
#include <atomic>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "base/LittleEndian.h"

namespace corvantide::testkit {

inline std::vector<uint8_t> sessionPacket(uint8_t command, uint32_t word, const std::string& payload,
                                          uint8_t version = 1) {
  std::vector<uint8_t> p(10 + payload.size());
  p[0] = version;
  p[1] = command;
  WriteLe16(&p[2], static_cast<uint16_t>(payload.size()));
  WriteLe32(&p[4], word);
  std::memcpy(p.data() + 10, payload.data(), payload.size());
  return p;
}

class ScriptedUnit {
 public:
  std::atomic<bool> unplugged{false};  // every transfer fails

  bool hostWrite(const uint8_t* data, int count) {
    if (unplugged) return false;
    if (count < 10 || data[0] == 0x88) return true;
    const std::string payload(reinterpret_cast<const char*>(data) + 10, count - 10);
    if (payload == "bye")
      replies_.push_back(sessionPacket(3, 0, "bye"));
    else if (payload.rfind("hello", 0) == 0)
      replies_.push_back(sessionPacket(0, 0, "hello"));
    else
      replies_.push_back(sessionPacket(2, 0, ""));
    return true;
  }

  int hostRead(uint8_t* buffer, int capacity) {
    if (unplugged) return -1;
    if (replies_.empty()) return 0;
    const auto reply = replies_.front();
    replies_.pop_front();
    const int count = std::min<int>(capacity, int(reply.size()));
    std::memcpy(buffer, reply.data(), count);
    return count;
  }

 private:
  std::deque<std::vector<uint8_t>> replies_;  // touched on umockdev's thread only
};

}  // namespace corvantide::testkit

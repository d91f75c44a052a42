// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the update job against the simulated unit through a tap that records
// every request head and can make the link fail the way the driver link does.
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/MessageSink.h"
#include "engine/Report.h"
#include "engine/SessionPacket.h"
#include "engine/UsbLinkFailure.h"
#include "sim/update/SimulatedLink.h"

namespace corvantide::testkit {

using Bytes = std::vector<uint8_t>;

struct Head {
  uint8_t command;
  int length;
  uint32_t sequence;
};

struct Tap {
  std::vector<Head> requests;
  int writes = 0;
  int reads = 0;
  int failWrite = 0;  // the write with this number (from 1) raises a link failure; 0 never
  int failRead = 0;

  std::vector<int> dataLengths() const {
    std::vector<int> lengths;
    for (const Head& head : requests)
      if ((head.command & 0x1F) == CMD_DATA && head.length > 0) lengths.push_back(head.length);
    return lengths;
  }
};

class TapLink : public BulkLink {
 public:
  TapLink(sim::UpdateModeUnit& unit, Tap& tap) : inner_(unit), tap_(tap) {}
  const char* kind() const override { return "tap"; }
  bool open() override { return inner_.open(); }
  bool isOpen() const override { return inner_.isOpen(); }
  void close() override { inner_.close(); }
  int write(const uint8_t* data, int count) override {
    if (++tap_.writes == tap_.failWrite) throw UsbLinkFailure(UsbLinkFailure::kWrite);
    SessionPacket packet;
    std::copy(data, data + count, packet.bytes);
    tap_.requests.push_back({packet.command(), packet.length(), packet.sequence()});
    return inner_.write(data, count);
  }
  int read(uint8_t* buffer, int count, int& delivered) override {
    if (++tap_.reads == tap_.failRead) throw UsbLinkFailure(UsbLinkFailure::kRead);
    return inner_.read(buffer, count, delivered);
  }

 private:
  sim::SimulatedLink inner_;
  Tap& tap_;
};

inline LinkFactory TapFactory(sim::UpdateModeUnit& unit, Tap& tap) {
  return [&unit, &tap] {
    std::vector<std::unique_ptr<BulkLink>> links;
    links.push_back(std::make_unique<TapLink>(unit, tap));
    return links;
  };
}

struct Message {
  int type;
  std::string text;
  bool operator==(const Message&) const = default;
};

// Collects reports; the time stamp of Windows reports is checked and cut off.
struct Recorder {
  std::vector<Message> messages;
  std::vector<std::string> stamps;
  MessageSink sink() {
    return [this](int type, const std::string& text) {
      const bool stamped = type != MSG_PROGRESS && stampsExpected;
      stamps.push_back(stamped ? text.substr(0, kTimestampSize) : std::string());
      messages.push_back({type, stamped ? text.substr(kTimestampSize) : text});
    };
  }
  std::vector<std::string> texts(int type) const {
    std::vector<std::string> out;
    for (const Message& m : messages)
      if (m.type == type) out.push_back(m.text);
    return out;
  }
  bool stampsExpected = true;
};

// 2026-03-04 05:06:07 local time, and later by whole seconds.
inline std::time_t FixedTime(int plusSeconds = 0) {
  std::tm local{};
  local.tm_year = 126;
  local.tm_mon = 2;
  local.tm_mday = 4;
  local.tm_hour = 5;
  local.tm_min = 6;
  local.tm_sec = 7;
  local.tm_isdst = -1;
  return std::mktime(&local) + plusSeconds;
}

inline Bytes Pattern(size_t size, int seed = 0) {
  Bytes data(size);
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(i * 31 + i / 251 + seed);
  return data;
}

}  // namespace corvantide::testkit

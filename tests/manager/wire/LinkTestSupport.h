// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers shared by the link tests: a MIDI output that keeps what it is
// given, frame building and reading, and a debug log in a scratch folder.
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "base/DebugLog.h"
#include "base/LittleEndian.h"
#include "manager/wire/Base64.h"
#include "manager/wire/Crc32.h"
#include "manager/wire/SysExOutput.h"

namespace corvantide::testkit {

using Bytes = std::vector<uint8_t>;

// The Base64 text of checksum + payload, as a frame carries it.
inline std::string packetText(const Bytes& payload, bool goodChecksum = true) {
  Bytes packet(4);
  uint32_t crc = Crc32Jam(payload.data(), payload.size());
  if (!goodChecksum) crc ^= 1;
  WriteLe32(packet.data(), crc);
  packet.insert(packet.end(), payload.begin(), payload.end());
  std::string text(Base64EncodedSize(packet.size()), '\0');
  Base64Encode(packet.data(), packet.size(), text.data());
  return text;
}

inline Bytes frameOf(const Bytes& payload, bool goodChecksum = true) {
  const std::string text = packetText(payload, goodChecksum);
  static constexpr uint8_t kHead[6] = {0xF0, 0x00, 0x20, 0x2B, 0x00, 0x6F};
  Bytes frame(text.size() + 7);
  std::copy(std::begin(kHead), std::end(kHead), frame.begin());
  std::copy(text.begin(), text.end(), frame.begin() + 6);
  frame.back() = 0xF7;
  return frame;
}

// The payload a frame carries (checksum checked); empty when it is no frame.
inline Bytes payloadOf(const Bytes& frame) {
  if (frame.size() < 8) return {};
  const std::string text(frame.begin() + 6, frame.end() - 1);
  Bytes packet(text.size());
  const int length = Base64Decode(text.c_str(), packet.data(), packet.size());
  if (length < 4) return {};
  const uint32_t crc = ReadLe32(packet.data());
  if (Crc32Jam(packet.data() + 4, static_cast<size_t>(length - 4)) != crc) return {};
  return Bytes(packet.begin() + 4, packet.begin() + length);
}

class RecordingOutput : public SysExOutput {
 public:
  void sendSysEx(const uint8_t* frame, size_t size) override { frames.emplace_back(frame, frame + size); }
  std::vector<Bytes> payloads() const {
    std::vector<Bytes> all;
    for (const auto& f : frames) all.push_back(payloadOf(f));
    return all;
  }
  std::vector<Bytes> frames;
};

// Points the debug log at a fresh scratch folder for one test.
class ScratchLog {
 public:
  ScratchLog() {
    folder_.createDirectory();
    setDebugLogFolder(folder_);
  }
  ~ScratchLog() {
    setDebugLogFolder(defaultDebugLogFolder());
    folder_.deleteRecursively();
  }
  // The bytes of synth.log, as written.
  std::string text() const {
    juce::MemoryBlock block;
    folder_.getChildFile("synth.log").loadFileAsData(block);
    return std::string(static_cast<const char*>(block.getData()), block.getSize());
  }
  bool contains(const std::string& line) const { return text().find(line) != std::string::npos; }

 private:
  juce::File folder_ = juce::File::createTempFile("corvantide-log");
};

// Delivers every message posted so far.
inline void pumpMessages() {
  juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
}

}  // namespace corvantide::testkit

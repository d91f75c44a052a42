// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/midi/MidiUnit.h"

#include <algorithm>
#include <cstring>

#include "base/LittleEndian.h"
#include "manager/wire/Base64.h"
#include "manager/wire/CommandCodes.h"
#include "manager/wire/Crc32.h"

namespace corvantide::sim {
namespace {

// The six bytes every frame starts with, in both directions, beginning with the system-exclusive
// start byte 0xF0.
constexpr uint8_t kHead[6] = {0xF0, 0x00, 0x20, 0x2B, 0x00, 0x6F};
constexpr int kSliceData = SliceAssembly::kSliceData;
constexpr int kMaxSlices = SliceAssembly::kMaxSlices;
// Room for the decoded packet; Base64Decode is given this size as its limit.
constexpr int kMaxPacket = 512;
}  // namespace

MidiUnit::MidiUnit(UnitEdition edition, uint16_t firmwareVersion)
    : edition_(edition),
      version_(firmwareVersion),
      memory_(UnitMemory::generated(edition == UnitEdition::Grande)),
      flash_(memory_) {}

// Besides reloading memory, a restart abandons any answer still waiting for acknowledgements and
// any half-received request.
void MidiUnit::restart() {
  memory_ = flash_;
  silent_ = false;
  outSlices_.clear();
  reassembly_ = {};
}

bool MidiUnit::save(const std::filesystem::path& folder) const {
  std::error_code error;
  // The error is not checked here; a folder that could not be made shows up as a failed write
  // below.
  std::filesystem::create_directories(folder, error);
  return memory_.write(folder / "memory.bin") && flash_.write(folder / "flash.bin");
}

bool MidiUnit::load(const std::filesystem::path& folder) {
  UnitMemory flash;
  if (!flash.read(folder / "flash.bin")) return false;
  // Starting from the flash means a missing or malformed memory.bin leaves the working memory
  // equal to the flash, since a failed read changes nothing.
  UnitMemory memory = flash;
  memory.read(folder / "memory.bin");  // a unit that was restarted keeps only its flash
  // Nothing is replaced until flash.bin has been read, so a failed load leaves the unit as it was.
  flash_ = std::move(flash);
  memory_ = std::move(memory);
  return true;
}

std::string MidiUnit::bankList() const {
  std::string text;
  // Each name gets a trailing colon and pop_back removes the last, giving "Bank A:Bank B:...:Bank
  // H" on other editions. On the Grande, upper and lower parts follow in the order of banks 8 to
  // 17, then the multi names.
  for (int b = 0; b < kSingleBanks; ++b) text += std::string("Bank ") + static_cast<char>('A' + b) + ":";
  if (isGrande()) {
    for (int m = 0; m < kMultiBanks; ++m) text += "M" + std::to_string(m + 1) + " Upper:";
    for (int m = 0; m < kMultiBanks; ++m) text += "M" + std::to_string(m + 1) + " Lower:";
    for (int m = 0; m < kMultiBanks; ++m) text += "Multi " + std::to_string(m + 1) + ":";
  }
  text.pop_back();
  return text;
}

bool MidiUnit::isPatchBank(int bank) const {
  // Banks 0 to 7 hold patches on every edition; banks 8 to 17 hold the multis' parts and exist
  // only on the Grande.
  return bank < kSingleBanks || (isGrande() && bank < kPatchBanks);
}
bool MidiUnit::isMultiNameBank(int bank) const {
  // A multi's names are addressed with the top bit set: 0x82 names multi 3.
  return (bank & 0x80) != 0 && isMultiBank(bank & 0x7F);
}
bool MidiUnit::isMultiBank(int m) const {
  return isGrande() && m < kMultiBanks;
}

void MidiUnit::receive(const uint8_t* message, size_t size) {
  ++counters_.framesIn;
  // Eight bytes is the least a frame can hold: the head, one text byte and the closing 0xF7.
  if (size < 8 || std::memcmp(message, kHead, sizeof(kHead)) != 0 || message[size - 1] != 0xF7) {
    ++counters_.badFrames;
    return;
  }
  // The Base64 text between the head and the closing byte.
  std::string text(reinterpret_cast<const char*>(message + 6), size - 7);
  uint8_t packet[kMaxPacket];
  const int length = corvantide::Base64Decode(text.c_str(), packet, sizeof(packet));
  // A packet needs at least the four checksum bytes and the two-byte code.
  if (length < 6) {
    ++counters_.badFrames;
    return;
  }
  const uint32_t sent = corvantide::ReadLe32(packet);
  // The checksum covers everything after itself: the code and its arguments.
  if (corvantide::Crc32Jam(packet + 4, static_cast<size_t>(length - 4)) != sent) {
    ++counters_.badFrames;
    return;
  }
  handlePayload(packet + 4, length - 4);
}

void MidiUnit::handlePayload(const uint8_t* payload, int length) {
  // Slices and acknowledgements are taken apart here so that only whole requests reach
  // handleRequest and its counters.
  const int code = corvantide::ReadLe16(payload);
  if (code == REQ_DATA_SLICE)
    receiveSlice(payload + 2, length - 2);
  else if (code == RESP_DATA_SLICE)
    receiveAck(payload + 2, length - 2);
  else
    handleRequest(payload, length);
}

void MidiUnit::receiveSlice(const uint8_t* args, int length) {
  const auto outcome = reassembly_.add(args, length);
  if (outcome == SliceAssembly::Outcome::Dropped) return;
  // Every slice that is kept is acknowledged by echoing its index and count; the request is
  // handled only after the last slice's acknowledgement has gone out.
  const uint8_t ack[4] = {RESP_DATA_SLICE, 0, args[0], args[1]};
  sendFrame(ack, sizeof(ack));
  if (outcome == SliceAssembly::Outcome::Complete && reassembly_.payloadLength() >= 2)
    handleRequest(reassembly_.payload(), reassembly_.payloadLength());
}

void MidiUnit::receiveAck(const uint8_t* args, int length) {
  if (length < 2) return;
  // The host acknowledges slice args[0] of args[1]. The next slice goes out only when the
  // acknowledgement is for the slice last sent and another remains. With three slices, an ack for
  // slice 0 sends slice 1; an ack for 2, or a repeated ack, sends nothing.
  const int next = args[0] + 1;
  if (args[0] != outSlice_ || next >= static_cast<int>(outSlices_.size()) || next >= args[1]) return;
  outSlice_ = next;
  sendFrame(outSlices_[next].data(), static_cast<int>(outSlices_[next].size()));
}

void MidiUnit::handleRequest(const uint8_t* payload, int length) {
  ++counters_.requests;
  const int code = corvantide::ReadLe16(payload);
  // Odd codes are answers, since answer uses code + 1, so the unit ignores them. Muted codes are
  // still counted as requests.
  if (code % 2 != 0 || faults_.mute.count(code) != 0) return;
  if (!answer(code, payload + 2, length - 2)) {
    ++counters_.refused;
    return;
  }
  // Flips the low bit of the first argument byte, which follows the two code bytes.
  if (faults_.wrongArgs.count(code) != 0 && answer_.size() > 2) answer_[2] ^= 0x01;
  sendPayload(answer_.data(), static_cast<int>(answer_.size()));
}

void MidiUnit::sendPayload(const uint8_t* payload, int length) {
  // A payload that fits in one slice goes out as a plain frame.
  if (length <= kSliceData) {
    sendFrame(payload, length);
    return;
  }
  // Rounds up: a payload of 2 * kSliceData + 1 bytes needs three slices.
  const int count = (length + kSliceData - 1) / kSliceData;
  // An answer needing more than kMaxSlices slices is not sent at all.
  if (count > kMaxSlices) return;
  // A new sliced answer replaces one still waiting for acknowledgements.
  outSlices_.clear();
  for (int i = 0; i < count; ++i) {
    const int from = i * kSliceData;
    const int dataLength = std::min(kSliceData, length - from);
    // Each slice starts with the slice code, low byte then zero, then its index and the total
    // count, followed by its share of the payload.
    Bytes slice = {REQ_DATA_SLICE, 0, static_cast<uint8_t>(i), static_cast<uint8_t>(count)};
    slice.insert(slice.end(), payload + from, payload + from + dataLength);
    outSlices_.push_back(std::move(slice));
  }
  outSlice_ = 0;
  // Only the first slice leaves now; receiveAck sends each next one as its acknowledgement comes.
  sendFrame(outSlices_[0].data(), static_cast<int>(outSlices_[0].size()));
}

void MidiUnit::sendFrame(const uint8_t* payload, int length) {
  // The same layout receive checks: the head, Base64 of the little-endian checksum followed by the
  // payload, then 0xF7.
  Bytes packet(4 + static_cast<size_t>(length));
  const uint32_t crc = corvantide::Crc32Jam(payload, static_cast<size_t>(length));
  corvantide::WriteLe32(packet.data(), crc);
  std::copy_n(payload, length, packet.begin() + 4);
  Bytes frame(kHead, kHead + sizeof(kHead));
  frame.resize(6 + corvantide::Base64EncodedSize(packet.size()) + 1);
  corvantide::Base64Encode(packet.data(), packet.size(), reinterpret_cast<char*>(frame.data() + 6));
  frame.back() = 0xF7;
  ++counters_.framesOut;
  // With no sender set, the frame is counted but goes nowhere.
  if (sender_) sender_(frame.data(), frame.size());
}

}  // namespace corvantide::sim

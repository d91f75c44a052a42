// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue's encoders: one per request code.
#include <algorithm>
#include <array>
#include <cstring>

#include "base/LittleEndian.h"
#include "manager/protocol/SysExLink.h"
#include "manager/wire/CommandCodes.h"

namespace corvantide {
namespace {

// Room for the longest payload the catalogue builds.
constexpr int kBuildBufferSize = 4352;

// Builds a payload in the build buffer: the code, then argument bytes.
class PayloadBuilder {
 public:
  // Writes into a caller-owned buffer of room bytes and never writes past it. Once a write does
  // not fit, overflow stays true for the builder's life.
  PayloadBuilder(uint8_t* buffer, int room) : buffer_(buffer), room_(room) {}
  PayloadBuilder& byte(uint8_t value) { return bytes(&value, 1); }
  // Command codes take two bytes, low byte first. For example, 0x0102 is written as 02 01.
  PayloadBuilder& code(int value) {
    uint8_t le[2];
    WriteLe16(le, static_cast<uint16_t>(value));
    return bytes(le, 2);
  }
  PayloadBuilder& bytes(const uint8_t* data, int count) {
    // Zero or negative counts are no-ops, so a null tail of length 0 is accepted. A null tail with
    // a positive count marks overflow.
    if (count <= 0) return *this;
    if (data == nullptr || count > room_ - fill_) {
      overflow_ = true;
      return *this;
    }
    std::memcpy(buffer_ + fill_, data, static_cast<size_t>(count));
    fill_ += count;
    return *this;
  }
  int fill() const { return fill_; }
  bool overflow() const { return overflow_; }

 private:
  uint8_t* buffer_;
  int room_;
  int fill_ = 0;
  bool overflow_ = false;
};

}  // namespace

// The payload is the code, then the head bytes, then tailLength bytes of tail. If that does not
// fit the 4352-byte buffer, -1 is returned and nothing is queued. Otherwise the queue's own result
// is returned. For example, a 4096-byte patch download builds 2+2+4096 = 4100 bytes.
int SysExLink::encode(int code, std::initializer_list<uint8_t> head, const uint8_t* tail, int tailLength) {
  std::array<uint8_t, kBuildBufferSize> buffer;
  PayloadBuilder build(buffer.data(), static_cast<int>(buffer.size()));
  build.code(code);
  for (uint8_t b : head) build.byte(b);
  build.bytes(tail, tailLength);
  if (build.overflow()) return -1;
  return queue_.queueRequest(buffer.data(), build.fill());
}

int SysExLink::EncodeGetBankList() {
  return encode(REQ_GET_BANK_LIST, {});
}
int SysExLink::EncodeGetPatchList(uint8_t bank) {
  return encode(REQ_GET_PATCH_LIST, {bank});
}
int SysExLink::EncodeUpload(uint8_t bank, uint8_t slot) {
  return encode(REQ_GET_PATCH_CONTENT, {bank, slot});
}

int SysExLink::EncodeDownload(uint8_t bank, uint8_t slot, const uint8_t* patch, int length) {
  return encode(REQ_DOWNLOAD_PATCH, {bank, slot}, patch, length);
}

// The name goes out as exactly length bytes. No terminator is added here.
int SysExLink::EncodeRename(uint8_t bank, uint8_t slot, const char* name, int length) {
  return encode(REQ_SET_PATCH_NAME, {bank, slot}, reinterpret_cast<const uint8_t*>(name), length);
}

// The source slot list follows the three fixed bytes, one byte per slot.
int SysExLink::EncodeCoverPatch(uint8_t destBank, uint8_t destSlot, uint8_t sourceBank, const uint8_t* slots,
                                int count) {
  return encode(REQ_COVER_PATCH, {destBank, destSlot, sourceBank}, slots, count);
}

int SysExLink::EncodeInsertPatch(uint8_t bank, uint8_t position, const uint8_t* slots, int count) {
  return encode(REQ_INSERT_PATCH, {bank, position}, slots, count);
}

int SysExLink::EncodeSwapPatch(uint8_t bank, uint8_t position, const uint8_t* slots, int count) {
  return encode(REQ_SWAP_PATCH, {bank, position}, slots, count);
}

int SysExLink::EncodeBurnPatch() {
  return encode(REQ_BURN_PATCH, {});
}
int SysExLink::EncodeKeepSilence() {
  return encode(REQ_KEEP_SLIENCE, {});
}
int SysExLink::EncodeLeaveSilence() {
  return encode(REQ_LEAVE_SLIENCE, {});
}
int SysExLink::EncodeGetFav() {
  return encode(REQ_GET_FAV, {});
}

int SysExLink::EncodeSetFav(const uint16_t* favourites, int count) {
  // At most 128 favourites are sent, two bytes each, low byte first, so the tail is 256 bytes at
  // most. A zero or negative count sends the bare code.
  uint8_t bytes[2 * 128];
  const int kept = std::clamp(count, 0, 128);
  for (int i = 0; i < kept; ++i) WriteLe16(bytes + 2 * i, favourites[i]);
  return encode(REQ_SET_FAV, {}, bytes, 2 * kept);
}

int SysExLink::EncodeGetMultiPatch(uint8_t bank, uint8_t slot) {
  return encode(REQ_GET_MULTI_PATCH, {bank, slot});
}

int SysExLink::EncodeSetMultiPatch(uint8_t bank, uint8_t slot, const uint8_t* record, int length) {
  return encode(REQ_SET_MULTI_PATCH, {bank, slot}, record, length);
}

int SysExLink::EncodeGetMicroTuning(uint8_t index) {
  return encode(REQ_GET_MICRO_TUNING, {index});
}

int SysExLink::EncodeSetMicroTuning(uint8_t index, const uint8_t* table, int length) {
  return encode(REQ_SET_MICRO_TUNING, {index}, table, length);
}

int SysExLink::EncodeGetHardwareVer() {
  return encode(REQ_GET_HARDWARE_VER, {});
}

}  // namespace corvantide

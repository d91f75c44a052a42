// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Response objects: built by the link from what the unit sent and posted to
// the recipient (the transfer engine). Data longer than an object's room is
// cut to that room.
#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

#include "manager/protocol/CommMessage.h"
#include "manager/wire/CommandCodes.h"

namespace corvantide {

struct RespGetBankListMsg : CommMessage {
  RespGetBankListMsg() : CommMessage(RESP_GET_BANK_LIST) {}
  juce::StringArray names;
};

struct RespGetPatchListMsg : CommMessage {
  RespGetPatchListMsg() : CommMessage(RESP_GET_PATCH_LIST) {}
  juce::StringArray names;
  uint8_t bankCode = 0;
};

// Bytes read from the unit with the bank code and slot they came from.
template <int Room>
struct RespDataMsg : CommMessage {
  static constexpr int kRoom = Room;
  explicit RespDataMsg(int32_t code) : CommMessage(code) {}
  std::array<uint8_t, Room> data{};
  int dataLength = 0;
  uint8_t bankCode = 0;
  uint8_t slot = 0;
};

struct RespUploadMsg : RespDataMsg<4096> {
  RespUploadMsg() : RespDataMsg(RESP_GET_PATCH_CONTENT) {}
};

struct RespGetMultiPatchMsg : RespDataMsg<256> {
  RespGetMultiPatchMsg() : RespDataMsg(RESP_GET_MULTI_PATCH) {}
};

// The unit's confirmation of a change to one slot.
struct RespSlotMsg : CommMessage {
  explicit RespSlotMsg(int32_t code) : CommMessage(code) {}
  uint8_t bankCode = 0;
  uint8_t slot = 0;
};

struct RespDownloadMsg : RespSlotMsg {
  RespDownloadMsg() : RespSlotMsg(RESP_DOWNLOAD_PATCH) {}
};
struct RespRenameMsg : RespSlotMsg {
  RespRenameMsg() : RespSlotMsg(RESP_SET_PATCH_NAME) {}
};
struct RespCoverPatchMsg : RespSlotMsg {
  RespCoverPatchMsg() : RespSlotMsg(RESP_COVER_PATCH) {}
};
struct RespInsertPatchMsg : RespSlotMsg {
  RespInsertPatchMsg() : RespSlotMsg(RESP_INSERT_PATCH) {}
};
struct RespSwapPatchMsg : RespSlotMsg {
  RespSwapPatchMsg() : RespSlotMsg(RESP_SWAP_PATCH) {}
};
struct RespSetMultiPatchMsg : RespSlotMsg {
  RespSetMultiPatchMsg() : RespSlotMsg(RESP_SET_MULTI_PATCH) {}
};

struct RespGetFavMsg : CommMessage {
  static constexpr int kRoom = 128;
  RespGetFavMsg() : CommMessage(RESP_GET_FAV) {}
  std::array<uint16_t, kRoom> favourites{};
  int count = 0;
};

struct RespGetMicroTuning : CommMessage {
  static constexpr int kRoom = 1024;
  RespGetMicroTuning() : CommMessage(RESP_GET_MICRO_TUNING) {}
  std::array<uint8_t, kRoom> data{};
  int dataLength = 0;
  uint8_t index = 0;
};

struct RespSetMicroTuning : CommMessage {
  RespSetMicroTuning() : CommMessage(RESP_SET_MICRO_TUNING) {}
  uint8_t index = 0;
};

struct RespGetHardwareVer : CommMessage {
  RespGetHardwareVer() : CommMessage(RESP_GET_HARDWARE_VER) {}
  uint16_t version = 0;
  uint8_t edition = 0;
};

// Confirmations without arguments: burn, keep and leave silence, favourites
// stored.
struct RespEmptyMsg : CommMessage {
  explicit RespEmptyMsg(int32_t code) : CommMessage(code) {}
};

struct RespBurnPatchMsg : RespEmptyMsg {
  RespBurnPatchMsg() : RespEmptyMsg(RESP_BURN_PATCH) {}
};
struct RespKeepSlienceMsg : RespEmptyMsg {
  RespKeepSlienceMsg() : RespEmptyMsg(RESP_KEEP_SLIENCE) {}
};
struct RespLeaveSlienceMsg : RespEmptyMsg {
  RespLeaveSlienceMsg() : RespEmptyMsg(RESP_LEAVE_SLIENCE) {}
};
struct RespSetFavMsg : RespEmptyMsg {
  RespSetFavMsg() : RespEmptyMsg(RESP_SET_FAV) {}
};

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Request objects: built by the GUI, posted to the transfer engine, which
// encodes them and applies their response to the targets they name. Targets
// are owned elsewhere and may go while a request waits: a request holds weak
// references to them (DataRef for bank data, juce::WeakReference for the
// favourites and the tuning store), which read null once a target is gone.
// A unit bank target is a single or a multi bank of the unit alike: the
// response's bank code with bit 7 cleared addresses either.
#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "manager/data/FavouriteList.h"
#include "manager/data/SlotSelection.h"
#include "manager/data/TuningStore.h"
#include "manager/data/UnitBankBase.h"
#include "manager/protocol/CommMessage.h"
#include "manager/wire/CommandCodes.h"

namespace corvantide {

// The selected slot indices in ascending order, one byte each, as the
// requests carry them.
inline std::vector<uint8_t> slotBytes(const SlotSelection& selection) {
  std::vector<uint8_t> slots;
  for (int s : selection.indices()) slots.push_back(static_cast<uint8_t>(s));
  return slots;
}

struct ReqGetBankListMsg : CommMessage {
  ReqGetBankListMsg() : CommMessage(REQ_GET_BANK_LIST) {}
};

struct ReqBurnPatchMsg : CommMessage {
  ReqBurnPatchMsg() : CommMessage(REQ_BURN_PATCH) {}
};

struct ReqKeepSlienceMsg : CommMessage {
  ReqKeepSlienceMsg() : CommMessage(REQ_KEEP_SLIENCE) {}
};

struct ReqLeaveSlienceMsg : CommMessage {
  ReqLeaveSlienceMsg() : CommMessage(REQ_LEAVE_SLIENCE) {}
};

struct ReqGetHardwareVer : CommMessage {
  ReqGetHardwareVer() : CommMessage(REQ_GET_HARDWARE_VER) {}
};

struct ReqGetPatchListMsg : CommMessage {
  ReqGetPatchListMsg(uint8_t bank, UnitBankBase* unitBank)
      : CommMessage(REQ_GET_PATCH_LIST), bankCode(bank), target(unitBank) {}
  uint8_t bankCode;
  DataRef<UnitBankBase> target;
};

// A read of one slot of the unit into a slot of local data; shared by the
// patch upload and the multi-record read.
struct ReqFetchMsg : CommMessage {
  ReqFetchMsg(int32_t code, uint8_t bank, uint8_t fromSlot, int toSlot, BankDatBase* destination)
      : CommMessage(code), bankCode(bank), slot(fromSlot), destSlot(toSlot), destData(destination) {}
  uint8_t bankCode;
  uint8_t slot;
  int destSlot;
  DataRef<BankDatBase> destData;
};

struct ReqUploadMsg : ReqFetchMsg {
  ReqUploadMsg(uint8_t bank, uint8_t fromSlot, int toSlot, BankDatBase* destination)
      : ReqFetchMsg(REQ_GET_PATCH_CONTENT, bank, fromSlot, toSlot, destination) {}
};

// A block of bytes for the unit with the unit bank to update once the unit
// confirms it; shared by the patch download and the multi-record store.
struct ReqDataMsg : CommMessage {
  static constexpr int kRoom = 4096;
  ReqDataMsg(int32_t code, uint8_t bank, uint8_t toSlot, const uint8_t* bytes, int length,
             UnitBankBase* unitBank)
      : CommMessage(code),
        bankCode(bank),
        slot(toSlot),
        dataLength(juce::jlimit(0, kRoom, length)),
        target(unitBank) {
    if (bytes != nullptr && dataLength > 0) std::copy(bytes, bytes + dataLength, data.begin());
  }
  uint8_t bankCode;
  uint8_t slot;
  std::array<uint8_t, kRoom> data{};
  int dataLength;
  DataRef<UnitBankBase> target;
};

struct ReqDownloadMsg : ReqDataMsg {
  ReqDownloadMsg(uint8_t bank, uint8_t toSlot, const uint8_t* bytes, int length, UnitBankBase* unitBank)
      : ReqDataMsg(REQ_DOWNLOAD_PATCH, bank, toSlot, bytes, length, unitBank) {}
};

struct ReqSetMultiPatchMsg : ReqDataMsg {
  ReqSetMultiPatchMsg(uint8_t bank, uint8_t toSlot, const uint8_t* bytes, int length, UnitBankBase* unitBank)
      : ReqDataMsg(REQ_SET_MULTI_PATCH, bank, toSlot, bytes, length, unitBank) {}
};

struct ReqRenameMsg : CommMessage {
  ReqRenameMsg(uint8_t bank, uint8_t atSlot, std::string newName, UnitBankBase* unitBank)
      : CommMessage(REQ_SET_PATCH_NAME),
        bankCode(bank),
        slot(atSlot),
        name(std::move(newName)),
        target(unitBank) {}
  uint8_t bankCode;
  uint8_t slot;
  std::string name;
  DataRef<UnitBankBase> target;
};

struct ReqCoverPatchMsg : CommMessage {
  ReqCoverPatchMsg(uint8_t destBank, uint8_t toSlot, SlotSelection sourceSlots, uint8_t sourceBank,
                   UnitBankBase* destinationBank, UnitBankBase* sourceBankData)
      : CommMessage(REQ_COVER_PATCH),
        destBankCode(destBank),
        destSlot(toSlot),
        selection(std::move(sourceSlots)),
        sourceBankCode(sourceBank),
        destination(destinationBank),
        source(sourceBankData) {}
  uint8_t destBankCode;
  uint8_t destSlot;
  SlotSelection selection;
  uint8_t sourceBankCode;
  DataRef<UnitBankBase> destination;
  DataRef<UnitBankBase> source;
};

// Insert and swap inside one bank of the unit: the same fields.
struct ReqBlockMsg : CommMessage {
  ReqBlockMsg(int32_t code, uint8_t bank, uint8_t targetPosition, SlotSelection slots, UnitBankBase* unitBank)
      : CommMessage(code),
        bankCode(bank),
        position(targetPosition),
        selection(std::move(slots)),
        target(unitBank) {}
  uint8_t bankCode;
  uint8_t position;
  SlotSelection selection;
  DataRef<UnitBankBase> target;
};

struct ReqInsertPatchMsg : ReqBlockMsg {
  ReqInsertPatchMsg(uint8_t bank, uint8_t targetPosition, SlotSelection slots, UnitBankBase* unitBank)
      : ReqBlockMsg(REQ_INSERT_PATCH, bank, targetPosition, std::move(slots), unitBank) {}
};

struct ReqSwapPatchMsg : ReqBlockMsg {
  ReqSwapPatchMsg(uint8_t bank, uint8_t targetPosition, SlotSelection slots, UnitBankBase* unitBank)
      : ReqBlockMsg(REQ_SWAP_PATCH, bank, targetPosition, std::move(slots), unitBank) {}
};

struct ReqGetFavMsg : CommMessage {
  explicit ReqGetFavMsg(FavouriteList* list) : CommMessage(REQ_GET_FAV), target(list) {}
  juce::WeakReference<FavouriteList> target;
};

struct ReqSetFavMsg : CommMessage {
  static constexpr int kRoom = 128;
  ReqSetFavMsg(const uint16_t* values, int valueCount)
      : CommMessage(REQ_SET_FAV), count(juce::jlimit(0, kRoom, valueCount)) {
    if (values != nullptr && count > 0) std::copy(values, values + count, favourites.begin());
  }
  std::array<uint16_t, kRoom> favourites{};
  int count;
};

struct ReqGetMultiPatchMsg : ReqFetchMsg {
  ReqGetMultiPatchMsg(uint8_t bank, uint8_t fromSlot, int toSlot, BankDatBase* destination)
      : ReqFetchMsg(REQ_GET_MULTI_PATCH, bank, fromSlot, toSlot, destination) {}
};

struct ReqGetMicroTuning : CommMessage {
  ReqGetMicroTuning(uint8_t table, TuningStore* store)
      : CommMessage(REQ_GET_MICRO_TUNING), index(table), target(store) {}
  uint8_t index;
  juce::WeakReference<TuningStore> target;
};

struct ReqSetMicroTuning : CommMessage {
  static constexpr int kRoom = 1024;
  ReqSetMicroTuning(const uint8_t* bytes, int length, uint8_t table)
      : CommMessage(REQ_SET_MICRO_TUNING), dataLength(juce::jlimit(0, kRoom, length)), index(table) {
    if (bytes != nullptr && dataLength > 0) std::copy(bytes, bytes + dataLength, data.begin());
  }
  std::array<uint8_t, kRoom> data{};
  int dataLength;
  uint8_t index;
};

}  // namespace corvantide

/*
 * Each request is a CommMessage subclass whose constructor fixes its command code and stores its
 * arguments in plain fields. The engine matches a response to the oldest request in flight when
 * the response's code is that request's code plus one. Requests that send bytes (ReqDataMsg,
 * ReqSetFavMsg, ReqSetMicroTuning) copy them into a fixed array inside the object and clamp the
 * length to that array, so the caller's buffer is no longer needed once the constructor returns.
 * ReqDownloadMsg, ReqSetMultiPatchMsg, ReqInsertPatchMsg and ReqSwapPatchMsg add no fields; they
 * only choose the code.
 */
#pragma once
// Request objects: built by the GUI, posted to the transfer engine, which
// encodes them and applies their response to the targets they name. Targets
// are owned elsewhere and outlive the request; the link only carries the
// pointers.
#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "manager/link/CommMessage.h"
#include "manager/link/CommandCodes.h"
#include "manager/link/SlotRanges.h"

namespace corvantide {

// Only pointers to these are held, so declarations are enough here.
class BankDatBase;
class CorvaBank;
class MultiCorvaBank;
class FavouriteList;
class TuningStore;

// Carries nothing but its code, as do the four requests after it.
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

// Both bank pointers are stored exactly as given; the constructor checks neither of them.
struct ReqGetPatchListMsg : CommMessage {
  ReqGetPatchListMsg(uint8_t bank, CorvaBank* single, MultiCorvaBank* multi)
      : CommMessage(REQ_GET_PATCH_LIST), bankCode(bank), singleBank(single), multiBank(multi) {}
  uint8_t bankCode;
  CorvaBank* singleBank;
  MultiCorvaBank* multiBank;
};

// Takes the REQ_GET_PATCH_CONTENT code; destSlot is an int, wider than the one-byte source slot.
struct ReqUploadMsg : CommMessage {
  ReqUploadMsg(uint8_t bank, uint8_t fromSlot, int toSlot, BankDatBase* destination)
      : CommMessage(REQ_GET_PATCH_CONTENT), bankCode(bank), slot(fromSlot), destSlot(toSlot), destData(destination) {}
  uint8_t bankCode;
  uint8_t slot;
  int destSlot;
  BankDatBase* destData;
};

// A block of bytes for the unit with the unit bank to update once the unit
// confirms it; shared by the patch download and the multi-record store.
struct ReqDataMsg : CommMessage {
  static constexpr int kRoom = 4096;
  // The length is clamped to 0..4096: a length of 5000 copies only the first 4096 bytes, while 0
  // or a negative length copies nothing and leaves bytes unread.
  ReqDataMsg(int32_t code, uint8_t bank, uint8_t toSlot, const uint8_t* bytes, int length, BankDatBase* unitBank)
      : CommMessage(code), bankCode(bank), slot(toSlot), dataLength(juce::jlimit(0, kRoom, length)), target(unitBank) {
    if (dataLength > 0) std::copy(bytes, bytes + dataLength, data.begin());
  }
  uint8_t bankCode;
  uint8_t slot;
  // Zeroed by its initializer, so every byte past dataLength stays zero; held inline, so each such
  // request is larger than 4 KB.
  std::array<uint8_t, kRoom> data{};
  int dataLength;
  BankDatBase* target;
};

struct ReqDownloadMsg : ReqDataMsg {
  ReqDownloadMsg(uint8_t bank, uint8_t toSlot, const uint8_t* bytes, int length, BankDatBase* unitBank)
      : ReqDataMsg(REQ_DOWNLOAD_PATCH, bank, toSlot, bytes, length, unitBank) {}
};

struct ReqSetMultiPatchMsg : ReqDataMsg {
  ReqSetMultiPatchMsg(uint8_t bank, uint8_t toSlot, const uint8_t* bytes, int length, BankDatBase* unitBank)
      : ReqDataMsg(REQ_SET_MULTI_PATCH, bank, toSlot, bytes, length, unitBank) {}
};

struct ReqRenameMsg : CommMessage {
  ReqRenameMsg(uint8_t bank, uint8_t atSlot, juce::String newName, CorvaBank* single, MultiCorvaBank* multi)
      : CommMessage(REQ_SET_PATCH_NAME), bankCode(bank), slot(atSlot), name(std::move(newName)), singleBank(single),
        multiBank(multi) {}
  uint8_t bankCode;
  uint8_t slot;
  juce::String name;
  CorvaBank* singleBank;
  MultiCorvaBank* multiBank;
};

struct ReqCoverPatchMsg : CommMessage {
  // Carries a source bank and a destination bank, each with a single and a multi pointer, so the
  // selection and its destination may lie in different banks.
  ReqCoverPatchMsg(uint8_t destBank, uint8_t toSlot, SlotRanges sourceSlots, uint8_t sourceBank,
                   CorvaBank* singleDest, CorvaBank* singleSource, MultiCorvaBank* multiDest,
                   MultiCorvaBank* multiSource)
      : CommMessage(REQ_COVER_PATCH), destBankCode(destBank), destSlot(toSlot), selection(std::move(sourceSlots)),
        sourceBankCode(sourceBank), singleDestination(singleDest), singleSourceBank(singleSource),
        multiDestination(multiDest), multiSourceBank(multiSource) {}
  uint8_t destBankCode;
  uint8_t destSlot;
  SlotRanges selection;
  uint8_t sourceBankCode;
  CorvaBank* singleDestination;
  CorvaBank* singleSourceBank;
  MultiCorvaBank* multiDestination;
  MultiCorvaBank* multiSourceBank;
};

// Insert and swap inside one bank of the unit: the same fields.
struct ReqBlockMsg : CommMessage {
  // The code comes from the subclass, REQ_INSERT_PATCH or REQ_SWAP_PATCH.
  ReqBlockMsg(int32_t code, uint8_t bank, uint8_t targetPosition, SlotRanges slots, CorvaBank* single,
              MultiCorvaBank* multi)
      : CommMessage(code), bankCode(bank), position(targetPosition), selection(std::move(slots)), singleBank(single),
        multiBank(multi) {}
  uint8_t bankCode;
  uint8_t position;
  SlotRanges selection;
  CorvaBank* singleBank;
  MultiCorvaBank* multiBank;
};

struct ReqInsertPatchMsg : ReqBlockMsg {
  ReqInsertPatchMsg(uint8_t bank, uint8_t targetPosition, SlotRanges slots, CorvaBank* single, MultiCorvaBank* multi)
      : ReqBlockMsg(REQ_INSERT_PATCH, bank, targetPosition, std::move(slots), single, multi) {}
};

struct ReqSwapPatchMsg : ReqBlockMsg {
  ReqSwapPatchMsg(uint8_t bank, uint8_t targetPosition, SlotRanges slots, CorvaBank* single, MultiCorvaBank* multi)
      : ReqBlockMsg(REQ_SWAP_PATCH, bank, targetPosition, std::move(slots), single, multi) {}
};

struct ReqGetFavMsg : CommMessage {
  explicit ReqGetFavMsg(FavouriteList* list) : CommMessage(REQ_GET_FAV), target(list) {}
  FavouriteList* target;
};

struct ReqSetFavMsg : CommMessage {
  static constexpr int kRoom = 128;
  ReqSetFavMsg(const uint16_t* values, int valueCount)
      : CommMessage(REQ_SET_FAV), count(juce::jlimit(0, kRoom, valueCount)) {
    if (count > 0) std::copy(values, values + count, favourites.begin());
  }
  std::array<uint16_t, kRoom> favourites{};
  int count;
};

struct ReqGetMultiPatchMsg : CommMessage {
  ReqGetMultiPatchMsg(uint8_t bank, uint8_t fromSlot, int toSlot, BankDatBase* destination)
      : CommMessage(REQ_GET_MULTI_PATCH), bankCode(bank), slot(fromSlot), destSlot(toSlot), destData(destination) {}
  uint8_t bankCode;
  uint8_t slot;
  int destSlot;
  BankDatBase* destData;
};

struct ReqGetMicroTuning : CommMessage {
  // The table number is a single byte; the store receives what the unit returns.
  ReqGetMicroTuning(uint8_t table, TuningStore* store)
      : CommMessage(REQ_GET_MICRO_TUNING), index(table), target(store) {}
  uint8_t index;
  TuningStore* target;
};

struct ReqSetMicroTuning : CommMessage {
  static constexpr int kRoom = 1024;
  ReqSetMicroTuning(const uint8_t* bytes, int length, uint8_t table)
      : CommMessage(REQ_SET_MICRO_TUNING), dataLength(juce::jlimit(0, kRoom, length)), index(table) {
    if (dataLength > 0) std::copy(bytes, bytes + dataLength, data.begin());
  }
  std::array<uint8_t, kRoom> data{};
  int dataLength;
  uint8_t index;
};

}  // namespace corvantide

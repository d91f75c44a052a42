// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/protocol/ResponseParser.h"

#include <algorithm>
#include <vector>

#include "base/DebugLog.h"
#include "base/LittleEndian.h"
#include "manager/protocol/Responses.h"
#include "manager/wire/CommandCodes.h"
#include "manager/wire/UnitEdition.h"

namespace corvantide {
namespace {

constexpr int kPatchNameEntry = 18;
constexpr int kPatchNameChars = 16;

// Names are ASCII; any other byte is read as Latin-1 rather than guessed at.
juce::String latin1(const uint8_t* bytes, int count) {
  // A zero or negative count gives an empty string. Each byte becomes one UTF-32 code point of the
  // same value, which maps bytes 0x80 to 0xFF to Latin-1.
  if (count <= 0) return {};
  const std::vector<juce::juce_wchar> wide(bytes, bytes + count);
  return juce::String(juce::CharPointer_UTF32(wide.data()), juce::CharPointer_UTF32(wide.data() + count));
}

// Missing arguments read as 0, so a short payload yields zeroed fields instead of a read past its
// end.
uint8_t argAt(const uint8_t* args, int length, int index) {
  return index < length ? args[index] : 0;
}

// Each ":" or zero byte ends one name; text after the last separator is not a
// name.
juce::StringArray bankNames(const uint8_t* args, int length) {
  // Example: the bytes A, ':', B, 0, C give the names A and B, and the trailing C is dropped. Two
  // separators in a row yield an empty name.
  juce::StringArray names;
  int start = 0;
  for (int i = 0; i < length; ++i) {
    if (args[i] != ':' && args[i] != 0) continue;
    names.add(latin1(args + start, i - start));
    start = i + 1;
  }
  return names;
}

// Byte 0 is the bank code; 18-byte entries follow, each starting with a
// zero-terminated name of at most 16 characters. A short last entry counts.
std::unique_ptr<CommMessage> patchList(const uint8_t* args, int length) {
  auto msg = std::make_unique<RespGetPatchListMsg>();
  msg->bankCode = argAt(args, length, 0);
  // Entries begin at bytes 1, 19, 37 and so on. With length 40, the entry at 37 has room 3 and
  // still yields a name. Only the first 16 bytes of each entry are searched for the name.
  for (int entry = 1; entry < length; entry += kPatchNameEntry) {
    const int room = std::min({kPatchNameChars, kPatchNameEntry, length - entry});
    const uint8_t* text = args + entry;
    // With no zero byte within the room, the whole room is taken as the name.
    const int chars = static_cast<int>(std::find(text, text + room, 0) - text);
    msg->names.add(latin1(text, chars));
  }
  return msg;
}

template <typename Msg>
std::unique_ptr<CommMessage> data(const uint8_t* args, int length) {
  auto msg = std::make_unique<Msg>();
  msg->bankCode = argAt(args, length, 0);
  msg->slot = argAt(args, length, 1);
  // Bank and slot are bytes 0 and 1, and the data follows them. A payload shorter than 2 gives
  // length 0, and one longer than kRoom plus 2 is cut. For example, 4100 argument bytes keep 4096
  // for an upload.
  msg->dataLength = std::clamp(length - 2, 0, Msg::kRoom);
  std::copy_n(args + 2, msg->dataLength, msg->data.begin());
  return msg;
}

template <typename Msg>
std::unique_ptr<CommMessage> slot(const uint8_t* args, int length) {
  auto msg = std::make_unique<Msg>();
  msg->bankCode = argAt(args, length, 0);
  msg->slot = argAt(args, length, 1);
  return msg;
}

std::unique_ptr<CommMessage> favourites(const uint8_t* args, int length) {
  auto msg = std::make_unique<RespGetFavMsg>();
  // Values are 16-bit pairs, low byte first. An odd trailing byte is ignored, and more than 128
  // pairs are cut to 128.
  msg->count = std::min(length / 2, RespGetFavMsg::kRoom);
  for (int i = 0; i < msg->count; ++i) msg->favourites[i] = ReadLe16(args + 2 * i);
  return msg;
}

std::unique_ptr<CommMessage> tuning(const uint8_t* args, int length) {
  auto msg = std::make_unique<RespGetMicroTuning>();
  msg->index = argAt(args, length, 0);
  // Byte 0 names the table, and up to 1024 following bytes are its data.
  msg->dataLength = std::clamp(length - 1, 0, RespGetMicroTuning::kRoom);
  std::copy_n(args + 1, msg->dataLength, msg->data.begin());
  return msg;
}

}  // namespace

// Message stays null unless a case builds one. Dispatch posts only when message is set or
// badEdition is true.
ParsedResponse ParseResponse(int code, const uint8_t* args, int length) {
  ParsedResponse parsed;
  auto& msg = parsed.message;
  switch (code) {
    case RESP_GET_BANK_LIST: {
      auto list = std::make_unique<RespGetBankListMsg>();
      list->names = bankNames(args, length);
      msg = std::move(list);
      break;
    }
    case RESP_GET_PATCH_LIST:
      msg = patchList(args, length);
      break;
    case RESP_GET_PATCH_CONTENT:
      msg = data<RespUploadMsg>(args, length);
      break;
    case RESP_DOWNLOAD_PATCH: {
      // The queue matches a confirmation on its first two bytes whatever
      // follows them; bank and slot are read the same way, so that a longer
      // confirmation does not leave the engine waiting for ever. Fewer bytes
      // read as 0, 0.
      auto download = std::make_unique<RespDownloadMsg>();
      if (length >= 2) {
        download->bankCode = args[0];
        download->slot = args[1];
      }
      msg = std::move(download);
      break;
    }
    case RESP_SET_PATCH_NAME:
      msg = slot<RespRenameMsg>(args, length);
      break;
    case RESP_SET_PATCH_CONTENT_TMP:
      // This code builds no object. A single 0xFF byte is only logged.
      if (length == 1 && args[0] == 0xFF)
        DebugLog("%s malloc fail\n", "SysExMessageQueue::recv_set_patch_content_tmp");
      break;
    case RESP_COVER_PATCH:
      msg = slot<RespCoverPatchMsg>(args, length);
      break;
    case RESP_INSERT_PATCH:
      msg = slot<RespInsertPatchMsg>(args, length);
      break;
    case RESP_SWAP_PATCH:
      msg = slot<RespSwapPatchMsg>(args, length);
      break;
    case RESP_BURN_PATCH:
      msg = std::make_unique<RespBurnPatchMsg>();
      break;
    case RESP_KEEP_SLIENCE:
      msg = std::make_unique<RespKeepSlienceMsg>();
      break;
    case RESP_LEAVE_SLIENCE:
      msg = std::make_unique<RespLeaveSlienceMsg>();
      break;
    case RESP_GET_FAV:
      msg = favourites(args, length);
      break;
    case RESP_SET_FAV:
      msg = std::make_unique<RespSetFavMsg>();
      break;
    case RESP_GET_MULTI_PATCH:
      msg = data<RespGetMultiPatchMsg>(args, length);
      break;
    case RESP_SET_MULTI_PATCH:
      msg = slot<RespSetMultiPatchMsg>(args, length);
      break;
    case RESP_GET_MICRO_TUNING:
      msg = tuning(args, length);
      break;
    case RESP_SET_MICRO_TUNING: {
      auto set = std::make_unique<RespSetMicroTuning>();
      set->index = argAt(args, length, 0);
      msg = std::move(set);
      break;
    }
    case RESP_GET_HARDWARE_VER: {
      // Byte 2, the edition, is checked before anything is built. A rejected edition yields no
      // message, only badEdition. Bytes 0 and 1 give the version low byte first: 0x34, 0x12 reads
      // as 0x1234.
      const uint8_t edition = argAt(args, length, 2);
      if (!isUnitEdition(edition)) {
        parsed.badEdition = true;
        break;
      }
      auto version = std::make_unique<RespGetHardwareVer>();
      version->version = static_cast<uint16_t>(argAt(args, length, 0) | (argAt(args, length, 1) << 8));
      version->edition = edition;
      msg = std::move(version);
      break;
    }
    // Codes without a case leave message null and badEdition false, so nothing is posted for them.
    default:
      break;
  }
  return parsed;
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
// The encoders table: which arguments of each request go to the queue.
#include "manager/engine/MsgProc.h"
#include "manager/protocol/Requests.h"
#include "manager/protocol/SysExLink.h"

namespace corvantide {

// Picks the encoder by request.code and casts the request to the message type that goes with that
// code, so a code must only ever arrive on its own type. The encoder's result is returned as it
// is; -1 means nothing was encoded.
int MsgProc::encode(const CommMessage& request) {
  auto& q = link_;
  switch (request.code) {
    // Only a latched communication error empties the queue here. Without a latched error, requests
    // already queued stay in place ahead of the bank list.
    case REQ_GET_BANK_LIST:
      // A new connection starts with an empty queue.
      if (q.queue().errorLatched()) {
        q.queue().clearErrorLatched();
        q.queue().ClearQueue();
      }
      return q.EncodeGetBankList();
    case REQ_GET_PATCH_LIST:
      return q.EncodeGetPatchList(static_cast<const ReqGetPatchListMsg&>(request).bankCode);
    case REQ_GET_PATCH_CONTENT: {
      const auto& r = static_cast<const ReqUploadMsg&>(request);
      return q.EncodeUpload(r.bankCode, r.slot);
    }
    case REQ_DOWNLOAD_PATCH: {
      const auto& r = static_cast<const ReqDataMsg&>(request);
      // An empty download is refused before it reaches the encoder, so no patch request with zero
      // data bytes goes out.
      if (r.dataLength == 0) return -1;
      return q.EncodeDownload(r.bankCode, r.slot, r.data.data(), r.dataLength);
    }
    case REQ_SET_PATCH_NAME: {
      const auto& r = static_cast<const ReqRenameMsg&>(request);
      return q.EncodeRename(r.bankCode, r.slot, r.name.data(), static_cast<int>(r.name.size()));
    }
    case REQ_COVER_PATCH: {
      const auto& r = static_cast<const ReqCoverPatchMsg&>(request);
      // The selection goes out as a list of slot bytes, and its length is passed as the count.
      const auto slots = slotBytes(r.selection);
      return q.EncodeCoverPatch(r.destBankCode, r.destSlot, r.sourceBankCode, slots.data(),
                                static_cast<int>(slots.size()));
    }
    case REQ_INSERT_PATCH:
    case REQ_SWAP_PATCH: {
      const auto& r = static_cast<const ReqBlockMsg&>(request);
      const auto slots = slotBytes(r.selection);
      const int count = static_cast<int>(slots.size());
      // Insert and swap share one message type, so the code alone chooses the encoder.
      return request.code == REQ_INSERT_PATCH
                 ? q.EncodeInsertPatch(r.bankCode, r.position, slots.data(), count)
                 : q.EncodeSwapPatch(r.bankCode, r.position, slots.data(), count);
    }
    case REQ_BURN_PATCH:
      return q.EncodeBurnPatch();
    case REQ_KEEP_SLIENCE: {
      const int result = q.EncodeKeepSilence();
      // The flag is cleared after encoding. Any earlier answer no longer counts, and
      // unitAnswered() stays false until the unit answers again.
      setUnitAnswered(false);
      return result;
    }
    case REQ_LEAVE_SLIENCE:
      return q.EncodeLeaveSilence();
    case REQ_GET_FAV:
      return q.EncodeGetFav();
    case REQ_SET_FAV: {
      const auto& r = static_cast<const ReqSetFavMsg&>(request);
      return q.EncodeSetFav(r.favourites.data(), r.count);
    }
    case REQ_GET_MULTI_PATCH: {
      const auto& r = static_cast<const ReqGetMultiPatchMsg&>(request);
      return q.EncodeGetMultiPatch(r.bankCode, r.slot);
    }
    case REQ_SET_MULTI_PATCH: {
      const auto& r = static_cast<const ReqDataMsg&>(request);
      return q.EncodeSetMultiPatch(r.bankCode, r.slot, r.data.data(), r.dataLength);
    }
    case REQ_GET_MICRO_TUNING:
      return q.EncodeGetMicroTuning(static_cast<const ReqGetMicroTuning&>(request).index);
    case REQ_SET_MICRO_TUNING: {
      const auto& r = static_cast<const ReqSetMicroTuning&>(request);
      return q.EncodeSetMicroTuning(r.index, r.data.data(), r.dataLength);
    }
    case REQ_GET_HARDWARE_VER:
      return q.EncodeGetHardwareVer();
    default:
      return -1;  // no encoder: dropped
  }
}

}  // namespace corvantide

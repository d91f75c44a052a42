// SPDX-License-Identifier: GPL-3.0-or-later
// Applying each response to the target its request names. A response that
// does not answer the front request (other bank, slot or table) leaves it in
// place: the queue sends it again, so a late or wrong answer never advances
// the engine. A request whose target has gone (its weak reference reads
// null) is still answered, but its answer changes nothing. A fetched patch
// goes into a bank file as every change of a bank file does
// (changeBankFile); a bank file that a fetch cannot save ends the transfer as
// a failure: fetching on would lose the rest as well.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "manager/data/BankFileChange.h"
#include "manager/data/EditMessages.h"
#include "manager/data/FavouriteList.h"
#include "manager/data/TuningStore.h"
#include "manager/data/UnitBankBase.h"
#include "manager/engine/MsgProc.h"
#include "manager/protocol/Requests.h"
#include "manager/protocol/Responses.h"

namespace corvantide {
namespace {

// Bit 7 marks a multi bank's names; the multi bank itself knows them by its
// index, and a single bank's code never has the bit.
int unitBankCode(int bankCode) {
  return bankCode & 0x7F;
}

// The link reads names as Latin-1: one byte per character back again.
std::vector<std::string> nameBytes(const juce::StringArray& names) {
  std::vector<std::string> out;
  for (const auto& name : names) {
    std::string bytes;
    for (auto p = name.getCharPointer(); !p.isEmpty(); ++p) bytes.push_back(static_cast<char>(*p & 0xFF));
    out.push_back(std::move(bytes));
  }
  return out;
}

bool sameSlot(const CommMessage& response, int bankCode, int slot) {
  const auto& r = static_cast<const RespSlotMsg&>(response);
  return r.bankCode == bankCode && r.slot == slot;
}

}  // namespace

void MsgProc::storeReceived(BankDatBase& destination, int slot, FileFetchWrites::Store store) {
  fileWrites_.add(destination, slot, std::move(store));
  failOnWriteProblem(fileWrites_.writeDue());
}

void MsgProc::failOnWriteProblem(const FileFetchWrites::Failure& failure) {
  if (!failure.failed()) return;
  // What the failed writing held and what was still to come for that file:
  // none of it is in the file, and the transfer ends here.
  std::vector<int> slots = failure.slots;
  if (auto* data = failure.data.get())
    for (const auto* list : {&inFlightList_, &pendingList_})
      for (const auto& request : *list)
        if (const auto* fetch = dynamic_cast<const ReqFetchMsg*>(request.get());
            fetch != nullptr && fetch->destData.get() == data)
          slots.push_back(fetch->destSlot);
  transferState_.failLasting(failure.message + " " + messages::notSaved(slots));
}

bool MsgProc::apply(const CommMessage& response, CommMessage& front) {
  switch (response.code) {
    case RESP_GET_BANK_LIST: {
      const auto& r = static_cast<const RespGetBankListMsg&>(response);
      if (!r.names.isEmpty() && callbacks_.bankListReceived) callbacks_.bankListReceived(r.names);
      return true;
    }
    case RESP_GET_PATCH_LIST: {
      const auto& r = static_cast<const RespGetPatchListMsg&>(response);
      auto& p = static_cast<ReqGetPatchListMsg&>(front);
      if (r.bankCode != p.bankCode) return false;
      if (auto* target = p.target.get(); target != nullptr && !r.names.isEmpty())
        target->applyUnitNames(unitBankCode(r.bankCode), nameBytes(r.names));
      return true;
    }
    case RESP_GET_PATCH_CONTENT: {
      const auto& r = static_cast<const RespUploadMsg&>(response);
      auto& p = static_cast<ReqUploadMsg&>(front);
      if (r.bankCode != p.bankCode || r.slot != p.slot) return false;
      if (auto* destination = p.destData.get())
        storeReceived(*destination, p.destSlot,
                      [slot = p.destSlot, data = r.data, length = r.dataLength](BankDatBase& bank) {
                        bank.setPatch(slot, data.data(), length);
                        return true;
                      });
      return true;
    }
    case RESP_GET_MULTI_PATCH: {
      const auto& r = static_cast<const RespGetMultiPatchMsg&>(response);
      auto& p = static_cast<ReqGetMultiPatchMsg&>(front);
      if (r.bankCode != p.bankCode || r.slot != p.slot) return false;
      if (auto* destination = p.destData.get()) {
        // The multi's parts came first, into the bank in memory (the part
        // banks have no file of their own): the record carries all three
        // into the file, which is read again before the change. Its part
        // banks hold nothing of a later slot yet: the next slot's parts are
        // asked for after this record.
        auto multi = std::make_shared<MultiPatchRecord>();
        destination->getMultiPatch(p.destSlot, *multi);
        const int length = std::clamp(r.dataLength, 0, static_cast<int>(r.data.size()));
        if (length <= kMultiRecordCapacity) std::copy_n(r.data.begin(), length, multi->multi.begin());
        multi->multiLength = r.dataLength;  // one longer than a slot is refused whole
        storeReceived(*destination, p.destSlot, [slot = p.destSlot, multi](BankDatBase& bank) {
          bank.setMultiPatch(slot, *multi);
          return true;
        });
      }
      return true;
    }
    case RESP_DOWNLOAD_PATCH:
    case RESP_SET_MULTI_PATCH: {
      auto& p = static_cast<ReqDataMsg&>(front);
      if (!sameSlot(response, p.bankCode, p.slot)) return false;
      auto* target = p.target.get();
      if (target == nullptr) return true;
      if (response.code == RESP_DOWNLOAD_PATCH)
        target->applyUnitPatch(p.bankCode, p.slot, p.data.data(), p.dataLength);
      else
        target->setMultiRecord(p.slot, p.data.data(), p.dataLength);
      return true;
    }
    case RESP_SET_PATCH_NAME: {
      auto& p = static_cast<ReqRenameMsg&>(front);
      if (!sameSlot(response, p.bankCode, p.slot)) return false;
      if (auto* target = p.target.get()) target->applyUnitName(unitBankCode(p.bankCode), p.slot, p.name);
      return true;
    }
    case RESP_COVER_PATCH: {
      auto& p = static_cast<ReqCoverPatchMsg&>(front);
      if (!sameSlot(response, p.destBankCode, p.destSlot)) return false;
      if (p.destination && p.source)
        p.destination->copyNamesFrom(*p.source.get(), unitBankCode(p.destBankCode), p.destSlot, p.selection);
      return true;
    }
    case RESP_INSERT_PATCH:
    case RESP_SWAP_PATCH: {
      auto& p = static_cast<ReqBlockMsg&>(front);
      if (!sameSlot(response, p.bankCode, p.position)) return false;
      auto* target = p.target.get();
      if (target == nullptr) return true;
      if (response.code == RESP_INSERT_PATCH)
        target->applyUnitMove(unitBankCode(p.bankCode), p.position, p.selection);
      else
        target->applyUnitSwap(unitBankCode(p.bankCode), p.position, p.selection);
      return true;
    }
    case RESP_GET_FAV: {
      const auto& r = static_cast<const RespGetFavMsg&>(response);
      auto& p = static_cast<ReqGetFavMsg&>(front);
      if (auto* target = p.target.get()) target->assign(r.favourites.data(), r.count);
      return true;
    }
    case RESP_GET_MICRO_TUNING: {
      const auto& r = static_cast<const RespGetMicroTuning&>(response);
      auto& p = static_cast<ReqGetMicroTuning&>(front);
      if (r.index != p.index) return false;
      if (auto* store = p.target.get();
          store != nullptr && store->store(r.index, r.data.data(), r.dataLength) && callbacks_.tuningStored)
        callbacks_.tuningStored();
      return true;
    }
    case RESP_SET_MICRO_TUNING:
      return static_cast<const RespSetMicroTuning&>(response).index ==
             static_cast<ReqSetMicroTuning&>(front).index;
    case RESP_GET_HARDWARE_VER: {
      const auto& r = static_cast<const RespGetHardwareVer&>(response);
      if (callbacks_.hardwareInfoReceived) callbacks_.hardwareInfoReceived(r.edition * 65536 + r.version);
      setUnitAnswered(true);
      return true;
    }
    case RESP_LEAVE_SLIENCE:
      setUnitAnswered(true);
      return true;
    case RESP_SET_PATCH_CONTENT_TMP:
    case RESP_BURN_PATCH:
      ++burnsAnswered_;
      return true;
    case RESP_RESERVED_12:
    case RESP_KEEP_SLIENCE:
    case RESP_SET_FAV:
      return true;
    default:
      return false;
  }
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed sequences of requests. Every sequence that touches a bank of the
// unit runs inside keep-silence ... leave-silence, and every one that changes
// the unit's patches stores them with a burn before leaving.
#include <algorithm>

#include "manager/data/CorvaBank.h"
#include "manager/data/CorvaDat.h"
#include "manager/data/FavouriteList.h"
#include "manager/data/MultiCorvaBank.h"
#include "manager/data/MultiCorvaDat.h"
#include "manager/data/TuningStore.h"
#include "manager/engine/MsgProc.h"
#include "manager/protocol/MoveRequests.h"
#include "manager/protocol/Requests.h"

namespace corvantide {
namespace {

// Narrows to a byte by wrapping modulo 256. For example, 300 becomes 44, so callers must keep bank
// and slot values below 256.
uint8_t byte(int value) {
  return static_cast<uint8_t>(value);
}

// The source slot of each written position: the selection once, or walked
// again and again until `count` positions are covered.
std::vector<int> positions(const SlotSelection& selection, int count, bool cycling) {
  const auto indices = selection.indices();
  // An empty selection returns at once, so the modulo below never divides by zero, and a
  // non-cycling call ignores count.
  if (!cycling || indices.empty()) return indices;
  std::vector<int> out;
  // For example, indices {3, 5} with count 5 give 3, 5, 3, 5, 3.
  for (int k = 0; k < count; ++k) out.push_back(indices[static_cast<size_t>(k) % indices.size()]);
  return out;
}

}  // namespace

void MsgProc::keepSilence() {
  post(new ReqKeepSlienceMsg());
}
void MsgProc::leaveSilence() {
  post(new ReqLeaveSlienceMsg());
}
void MsgProc::burn() {
  post(new ReqBurnPatchMsg());
}

void MsgProc::openUnitBank(int bank, CorvaBank& target) {
  keepSilence();
  post(new ReqGetPatchListMsg(byte(bank), &target));
  leaveSilence();
}

void MsgProc::openUnitMultiBank(int multiBank, MultiCorvaBank& target) {
  keepSilence();
  // Three list reads fill the same target in a fixed order: the upper part's bank, the lower
  // part's bank, then the multi names (the bank with the names flag set).
  post(new ReqGetPatchListMsg(byte(multiBank + kUpperPartOffset), &target));
  post(new ReqGetPatchListMsg(byte(multiBank + kLowerPartOffset), &target));
  post(new ReqGetPatchListMsg(byte(multiBank | kMultiNamesFlag), &target));
  leaveSilence();
}

void MsgProc::readPatches(int bank, const SlotSelection& selection, CorvaDat& destination, int firstSlot) {
  keepSilence();
  int to = firstSlot;
  // Selected slots land one after another from firstSlot. For example, selection {2, 7} with
  // firstSlot 0 reads 2 into 0 and 7 into 1.
  for (int s : selection.indices()) post(new ReqUploadMsg(byte(bank), byte(s), to++, &destination));
  leaveSilence();
}

void MsgProc::readMultis(int multiBank, const SlotSelection& selection, MultiCorvaDat& destination,
                         int firstSlot) {
  // The multis are counted before any request is posted, so the progress logic already counts
  // multis when it first sees the requests.
  transferState_.addMultis(selection.count());
  keepSilence();
  int to = firstSlot;
  for (int s : selection.indices()) {
    post(new ReqUploadMsg(byte(multiBank + kUpperPartOffset), byte(s), to, &destination.upperBank()));
    post(new ReqUploadMsg(byte(multiBank + kLowerPartOffset), byte(s), to, &destination.lowerBank()));
    // Each multi takes three requests that all write destination slot `to`; `to` moves on only
    // after all three.
    post(new ReqGetMultiPatchMsg(byte(multiBank), byte(s), to, &destination));
    ++to;
  }
  leaveSilence();
}

bool MsgProc::postPatchWrite(const BankDatBase& source, int sourceSlot, int bank, int slot,
                             UnitBankBase* target) {
  std::vector<uint8_t> patch(kPatchCapacity);
  const int length = source.getPatch(sourceSlot, patch.data());
  // A length of 0 or less means the source slot has nothing to send. Returning false lets
  // writeSequence leave that slot uncounted.
  if (length <= 0) return false;
  post(new ReqDownloadMsg(byte(bank), byte(slot), patch.data(), length, target));
  return true;
}

bool MsgProc::postMultiWrite(const MultiCorvaDat& source, int sourceSlot, int multiBank, int slot,
                             UnitBankBase* target) {
  auto record = std::make_unique<MultiPatchRecord>();
  // A multi goes only whole: parts without their record (or the reverse)
  // would send an empty part or record and blank the unit's multi.
  if (source.getMultiPatch(sourceSlot, *record) == 0) return false;
  // Counted only once the record is known to be there, so a skipped source adds nothing to the
  // progress count.
  transferState_.addMultis(1);
  // The two part downloads carry no target; only the multi record request below updates `target`.
  post(new ReqDownloadMsg(byte(multiBank + kUpperPartOffset), byte(slot), record->upper.data(),
                          record->upperLength, nullptr));
  post(new ReqDownloadMsg(byte(multiBank + kLowerPartOffset), byte(slot), record->lower.data(),
                          record->lowerLength, nullptr));
  post(new ReqSetMultiPatchMsg(byte(multiBank), byte(slot), record->multi.data(), record->multiLength,
                               target));
  return true;
}

// Compact: the written slots follow each other, skipping empty sources.
// Otherwise (the cycling paste) position k always goes to firstSlot + k.
void MsgProc::writeSequence(const std::vector<int>& sourceSlots, int firstSlot, bool compact, bool burnAfter,
                            const std::function<bool(int sourceSlot, int slot)>& postOne) {
  // With compact, a skipped source takes no slot. For example, sources {4, 6, 9} at 10 with 6
  // empty write 4→10 and 9→11. Otherwise 4→10, 11 stays untouched, and 9→12.
  keepSilence();
  int posted = 0;
  for (size_t k = 0; k < sourceSlots.size(); ++k) {
    const int slot = firstSlot + (compact ? posted : static_cast<int>(k));
    // The first slot past the bank's end stops the loop, and all later sources are dropped.
    if (!isValidSlot(slot)) break;
    if (postOne(sourceSlots[k], slot)) ++posted;
  }
  // Flash is burned only when something was posted. leaveSilence follows in every case, even for
  // an empty sequence.
  if (burnAfter && posted > 0) burn();
  leaveSilence();
}

void MsgProc::writePatches(const CorvaDat& source, const SlotSelection& selection, int bank, int firstSlot,
                           CorvaBank* target) {
  writeSequence(selection.indices(), firstSlot, true, burnAfterWrite(),
                [&](int from, int slot) { return postPatchWrite(source, from, bank, slot, target); });
}

void MsgProc::writePatchesCycling(const CorvaDat& source, const SlotSelection& selection, int count, int bank,
                                  int firstSlot, CorvaBank* target) {
  // Positions cycle through the selection until count slots are filled. Each position k keeps its
  // own slot, firstSlot + k.
  writeSequence(positions(selection, count, true), firstSlot, false, burnAfterWrite(),
                [&](int from, int slot) { return postPatchWrite(source, from, bank, slot, target); });
}

void MsgProc::writeMultis(const MultiCorvaDat& source, const SlotSelection& selection, int multiBank,
                          int firstSlot, MultiCorvaBank* target) {
  writeSequence(selection.indices(), firstSlot, true, burnAfterWrite(),
                [&](int from, int slot) { return postMultiWrite(source, from, multiBank, slot, target); });
}

void MsgProc::writeMultisCycling(const MultiCorvaDat& source, const SlotSelection& selection, int count,
                                 int multiBank, int firstSlot, MultiCorvaBank* target) {
  writeSequence(positions(selection, count, true), firstSlot, false, burnAfterWrite(),
                [&](int from, int slot) { return postMultiWrite(source, from, multiBank, slot, target); });
}

void MsgProc::renameOnUnit(int bankCode, int slot, const std::string& name, UnitBankBase& target) {
  keepSilence();
  post(new ReqRenameMsg(byte(bankCode), byte(slot), name, &target));
  burn();
  leaveSilence();
}

void MsgProc::renameMultiOnUnit(int multiBank, int slot, const std::vector<std::string>& names,
                                MultiCorvaBank& target) {
  // The three names are the multi's own [0], the upper part's [1] and the lower part's [2]. Any
  // other count posts nothing, not even keep-silence.
  if (names.size() != 3) return;
  keepSilence();
  post(new ReqRenameMsg(byte(multiBank + kUpperPartOffset), byte(slot), names[1], &target));
  post(new ReqRenameMsg(byte(multiBank + kLowerPartOffset), byte(slot), names[2], &target));
  post(new ReqRenameMsg(byte(multiBank | kMultiNamesFlag), byte(slot), names[0], &target));
  burn();
  leaveSilence();
}

void MsgProc::moveOnUnit(int bankCode, int position, const SlotSelection& selection, UnitBankBase& target) {
  keepSilence();
  for (const auto& step : splitMove(position, selection))
    post(new ReqInsertPatchMsg(byte(bankCode), byte(step.position), step.slots, &target));
  burn();
  leaveSilence();
}

void MsgProc::swapOnUnit(int bankCode, int position, const SlotSelection& selection, UnitBankBase& target) {
  keepSilence();
  post(new ReqSwapPatchMsg(byte(bankCode), byte(position), selection, &target));
  burn();
  leaveSilence();
}

void MsgProc::copyOnUnit(UnitBankBase& source, const SlotSelection& selection, UnitBankBase& destination,
                         int destinationSlot) {
  keepSilence();
  int to = destinationSlot;
  for (const auto& r : selection.ranges()) {
    post(new ReqCoverPatchMsg(byte(destination.namesBankCode()), byte(to),
                              SlotSelection::range(r.start, r.end), byte(source.namesBankCode()),
                              &destination, &source));
    // The destination advances by each range's width. For example, ranges 0–3 and 5–7 copied to 10
    // cover at 10 and then 13.
    to += r.end - r.start;
  }
  burn();
  leaveSilence();
}

void MsgProc::readFavourites(FavouriteList& target) {
  // Favourites go without the silence bracket and without a burn.
  post(new ReqGetFavMsg(&target));
}

void MsgProc::writeFavourites(const FavouriteList& list) {
  post(new ReqSetFavMsg(list.values.data(), list.count));
}

void MsgProc::readTunings(const std::vector<int>& indices, TuningStore& store) {
  auto sorted = indices;
  // Tables are read in ascending index order from a sorted copy. A duplicate index is read twice.
  std::sort(sorted.begin(), sorted.end());
  for (int index : sorted) post(new ReqGetMicroTuning(byte(index), &store));
}

void MsgProc::writeTunings(const TuningStore& store) {
  for (int index = 0; index < TuningStore::kTables; ++index)
    if (store.length(index) > 0)
      post(new ReqSetMicroTuning(store.data(index), store.length(index), byte(index)));
}

}  // namespace corvantide

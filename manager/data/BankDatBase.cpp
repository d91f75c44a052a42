// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/BankDatBase.h"

namespace corvantide {

// Each open batch raises the depth, and while the depth is above zero saveAndNotify only notes
// that a change is pending, so nested batches share one save.
BankDatBase::ChangeBatch::ChangeBatch(BankDatBase& data) : data_(data) {
  ++data_.batchDepth_;
}

// Leaving the scope early, by a return or an exception, still ends the batch, so the held change
// is saved once.
BankDatBase::ChangeBatch::~ChangeBatch() {
  if (!finished_) finish();
}

int BankDatBase::ChangeBatch::finish() {
  if (finished_) return kSaved;
  finished_ = true;
  // Only the outermost batch saves, and only when something was changed inside it; an inner finish
  // returns kSaved at once.
  if (--data_.batchDepth_ > 0 || !data_.changePending_) return kSaved;
  data_.changePending_ = false;
  return data_.saveAndNotify();
}

int BankDatBase::setField22(const SlotSelection&, uint16_t) {
  return 0;
}
int BankDatBase::setName(int, const std::string&) {
  return 0;
}
std::string BankDatBase::getName(int) const {
  return {};
}
int BankDatBase::getPatch(int, uint8_t*) const {
  return 0;
}
int BankDatBase::setPatch(int, const uint8_t*, int) {
  return 0;
}
bool BankDatBase::moveSelection(int, const SlotSelection&) {
  return false;
}
void BankDatBase::swapSelection(int, const SlotSelection&) {}
int BankDatBase::setMultiRecord(int, const uint8_t*, int) {
  return 0;
}
int BankDatBase::getMultiRecord(int, uint8_t*) const {
  return 0;
}
int BankDatBase::getMultiPatch(int, MultiPatchRecord&) const {
  return 0;
}
int BankDatBase::setMultiPatch(int, const MultiPatchRecord&) {
  return 0;
}
int BankDatBase::save() {
  return 0;
}

int BankDatBase::saveAndNotify() {
  // Inside a batch or a hold the change is only noted, and lastSave_ keeps the result of the
  // previous real save.
  if (batchDepth_ > 0) {
    changePending_ = true;
    return kSaved;
  }
  const int result = save();
  lastSave_ = result;
  // A listener may destroy this data while it is told: nothing of it is
  // touched afterwards.
  notifyListeners();
  return result;
}

int BankDatBase::saveHeldChanges() {
  // The depth is left as it is, so the hold goes on after this save.
  if (!changePending_) return kSaved;
  changePending_ = false;
  const int result = save();
  lastSave_ = result;
  notifyListeners();
  return result;
}

int BankDatBase::releaseSaves() {
  // With no hold open this does nothing, so an extra release cannot push the depth below zero.
  if (batchDepth_ == 0) return kSaved;
  if (--batchDepth_ > 0 || !changePending_) return kSaved;
  changePending_ = false;
  return saveAndNotify();
}

void BankDatBase::notifyListeners() {
  const DataInfo info = getDataInfo();
  // The info is copied first and the weak reference is checked before each listener, so no
  // listener is told after one of them destroys this data.
  const juce::WeakReference<BankDatBase> self(this);
  listeners_.callWhile(
      [&self] { return self != nullptr; },
      [&info](Listener& listener) { listener.dataChanged(info.kind, info.bankIndex, info.filePath); });
}

void BankDatBase::addListener(Listener* listener) {
  if (listener != nullptr) listeners_.add(listener);
}

void BankDatBase::removeListener(Listener* listener) {
  if (listener != nullptr) listeners_.remove(listener);
}

}  // namespace corvantide

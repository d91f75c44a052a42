// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/BankFileChange.h"
#include "manager/data/ChangeDescriptions.h"

#include <algorithm>
#include <memory>

#include "files/FileLock.h"
#include "files/PathNames.h"
#include "manager/data/BankArchive.h"
#include "manager/data/EditMessages.h"
#include "manager/data/MultiCorvaDat.h"

namespace corvantide {
namespace {

// The cast trusts `kind`: SingleFile must be CorvaDat data, and any other kind is taken as
// MultiCorvaDat.
bool reread(BankDatBase& bank, DataKind kind, std::string* reason) {
  if (kind == DataKind::SingleFile) return static_cast<CorvaDat&>(bank).reload(reason);
  return static_cast<MultiCorvaDat&>(bank).reload(reason);
}

// Used only for whole replacements, so the file is never read before being overwritten.
void empty(BankDatBase& bank, DataKind kind) {
  if (kind == DataKind::SingleFile)
    static_cast<CorvaDat&>(bank).clear();
  else
    static_cast<MultiCorvaDat&>(bank).clear();
}

// Every byte of the slots, with their lengths, to compare what was shown
// with what the file holds.
std::vector<uint8_t> contentOf(const BankDatBase& bank, DataKind kind, const std::vector<int>& slots) {
  // Each slot adds a two-byte length and then its bytes; a multi slot adds upper, lower and multi
  // parts in turn. Invalid slots add nothing, and a negative length adds its two length bytes but
  // no data.
  std::vector<uint8_t> out;
  auto record = std::make_unique<MultiPatchRecord>();
  std::vector<uint8_t> patch(kPatchCapacity);
  const auto append = [&out](const uint8_t* data, int length) {
    // Low byte first: a length of 300 (0x012C) is stored as 0x2C, 0x01.
    out.push_back(static_cast<uint8_t>(length & 0xFF));
    out.push_back(static_cast<uint8_t>(length >> 8));
    out.insert(out.end(), data, data + std::max(length, 0));
  };
  for (int slot : slots) {
    if (!isValidSlot(slot)) continue;
    if (kind == DataKind::SingleFile) {
      append(patch.data(), bank.getPatch(slot, patch.data()));
    } else {
      bank.getMultiPatch(slot, *record);
      append(record->upper.data(), record->upperLength);
      append(record->lower.data(), record->lowerLength);
      append(record->multi.data(), record->multiLength);
    }
  }
  return out;
}

BankFileChangeResult failed(const std::string& path, const BankFileChange& change,
                            const std::string& reason) {
  return {ChangeOutcome::Failed, messages::saveFailed(path, change.description, reason), reason};
}

}  // namespace

// Data without a file only takes the change inside a batch: no lock, no read, and the result is
// Written or Refused. For a file, the lock is held from here to every return. The bank is then
// either emptied or re-read and checked, the operation is applied once, and a save failure leaves
// the bank re-read from disk.
BankFileChangeResult changeBankFile(BankDatBase& bank, const BankFileChange& change) {
  const auto info = bank.getDataInfo();
  if (!isFileKind(info.kind) || info.filePath.empty()) {
    BankDatBase::ChangeBatch batch(bank);
    return {change.apply(bank) ? ChangeOutcome::Written : ChangeOutcome::Refused, {}};
  }
  const auto& path = info.filePath;
  std::unique_ptr<FileLock> lock;
  if (!change.lockHeld) {
    std::string reason;
    lock = FileLock::acquire(pathFromText(path), reason);
    if (lock == nullptr) return failed(path, change, reason);
  }
  if (change.replacesWhole) {
    empty(bank, info.kind);
  } else {
    // The snapshot must come before the re-read, which replaces what the bank holds.
    const auto shown = contentOf(bank, info.kind, change.reliesOn);
    std::string reason;
    if (!reread(bank, info.kind, &reason)) return failed(path, change, reason);
    // Only the relied-on slots are compared; other slots another program changed stay as read, and
    // the operation applies on top of them.
    if (contentOf(bank, info.kind, change.reliesOn) != shown) {
      bank.notifyListeners();
      return {ChangeOutcome::ChangedOnDisk, messages::changedOnDisk(path, change.description)};
    }
  }

  // A continued change (a fetch's later patches) adds no new description, so the history keeps one
  // version for all its writes.
  if (!change.continuesChange) bank.describeChange(change.description);
  BankDatBase::ChangeBatch batch(bank);
  if (!change.apply(bank)) {
    batch.finish();
    bank.notifyListeners();  // it shows what the file holds now
    return {ChangeOutcome::Refused, {}};
  }
  if (change.replacesWhole) bank.saveAndNotify();  // written even when the new bank is empty
  // Any result of finish other than kSaveFailed counts as written; the default result is Written
  // with no message.
  if (batch.finish() != kSaveFailed) return {};
  const auto result = failed(path, change, bank.lastSaveProblem());
  std::string ignored;
  // A whole replacement is not read back, because its file was never read and may be unreadable.
  if (!change.replacesWhole) reread(bank, info.kind, &ignored);
  bank.notifyListeners();
  return result;
}

// The extension picks the data type. An apply that always succeeds, together with replacesWhole,
// saves an empty bank over whatever the path holds.
bool createEmptyBankFile(const std::string& path, std::string* reason, const ChangeNote& note) {
  // The new bank replaces an existing file whole; a path of any other type is
  // left alone rather than deleted.
  const bool multi = hasFileExtension(pathFromText(path), kMultiBankExtension);
  if (!multi && !hasFileExtension(pathFromText(path), kSingleBankExtension)) {
    if (reason != nullptr) *reason = "not a bank file name (.corva or .corvamulti)";
    return false;
  }
  CorvaDat single;
  MultiCorvaDat multiBank;
  if (multi)
    multiBank.bindTo(path);
  else
    single.bindTo(path);
  BankFileChange change{
      note.description.empty() ? changes::kNewBank : note.description, {}, [](BankDatBase&) { return true; }};
  change.replacesWhole = true;
  const auto result = changeBankFile(multi ? static_cast<BankDatBase&>(multiBank) : single, change);
  if (!result.written() && reason != nullptr) *reason = result.reason;
  return result.written();
}

// The union of the selection and the range [from, from+extra), sorted and without duplicates. For
// example, selection {5, 2} with from 2 and extra 2 gives {2, 3, 5}.
std::vector<int> slotsOf(const SlotSelection& selection, int from, int extra) {
  auto slots = selection.indices();
  for (int i = from; i < from + extra; ++i) slots.push_back(i);
  std::sort(slots.begin(), slots.end());
  slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
  return slots;
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/BankDatManager.h"

#include <algorithm>

#include "files/PathNames.h"
#include "manager/data/BankFileChange.h"
#include "manager/data/ChangeDescriptions.h"
#include "manager/data/CorvaBank.h"
#include "manager/data/EditMessages.h"
#include "manager/data/MultiCorvaBank.h"
#include "manager/data/UnitRequests.h"

namespace corvantide {
namespace {

// Each cast assumes the data is of that concrete class; callers choose the cast from
// getDataInfo().kind.
CorvaDat& asSingleFile(BankDatBase& data) {
  return static_cast<CorvaDat&>(data);
}
MultiCorvaDat& asMultiFile(BankDatBase& data) {
  return static_cast<MultiCorvaDat&>(data);
}
CorvaBank& asSingleUnit(BankDatBase& data) {
  return static_cast<CorvaBank&>(data);
}
MultiCorvaBank& asMultiUnit(BankDatBase& data) {
  return static_cast<MultiCorvaBank&>(data);
}

}  // namespace

// The shared instance is built on first use with no unit requests and no status line, so openUnit
// returns -1 for it and refuse shows nothing.
BankDatManager& BankDatManager::getInstance() {
  static BankDatManager instance(nullptr, {}, FactoryDigests::loadProgramData());
  return instance;
}

// `requests` may be null; the clipboards exist from the start, so copy and paste never check them
// for null.
BankDatManager::BankDatManager(UnitRequests* requests, StatusLine statusLine, FactoryDigests factoryDigests)
    : requests_(requests),
      statusLine_(std::move(statusLine)),
      factoryDigests_(std::move(factoryDigests)),
      singleClipboard_(std::make_unique<CorvaDat>()),
      multiClipboard_(std::make_unique<MultiCorvaDat>()) {}

// The bank data is destroyed in the body, before any member of the manager, so the data goes while
// the manager, which listens to it, is still whole.
BankDatManager::~BankDatManager() {
  for (auto& e : entries_) e.data.reset();
}

// ---- Opening and releasing ------------------------------------------------

int BankDatManager::findShared(DataKind kind, int bankIndex, const std::string& path) const {
  // Only entries with users count; files match by path and unit banks by bank index, and the first
  // match is returned.
  for (int i = 0; i < kEntryCount; ++i) {
    const auto& e = entries_[i];
    if (e.users <= 0 || e.data == nullptr) continue;
    const auto info = e.data->getDataInfo();
    if (info.kind == kind && (isFileKind(kind) ? info.filePath == path : info.bankIndex == bankIndex))
      return i;
  }
  return -1;
}

// The first entry without users is taken, and the manager listens to the data so that its changes
// are passed on as entryChanged. When every entry is in use the result is -1 and the data is
// destroyed on return.
int BankDatManager::takeEntry(std::unique_ptr<BankDatBase> data) {
  for (int i = 0; i < kEntryCount; ++i) {
    if (entries_[i].users > 0) continue;
    data->addListener(this);
    entries_[i].data = std::move(data);
    entries_[i].users = 1;
    return i;
  }
  return -1;
}

int BankDatManager::openFile(DataKind kind, const std::string& path, juce::String* unreadable) {
  // An already open file is shared: its user count goes up and it is not read again.
  int index = findShared(kind, -1, path);
  if (index >= 0) {
    ++entries_[index].users;
  } else {
    // While entries 0 and 1 both have users, a file that is not already open is refused with -1,
    // before it is read and without a message.
    if (getUserCount(0) > 0 && getUserCount(1) > 0) return -1;
    std::unique_ptr<BankDatBase> data;
    std::string problem;
    int loaded = 0;
    if (kind == DataKind::SingleFile) {
      auto bank = std::make_unique<CorvaDat>();
      loaded = bank->load(path, &problem);
      data = std::move(bank);
    } else {
      auto bank = std::make_unique<MultiCorvaDat>();
      loaded = bank->load(path, &problem);
      data = std::move(bank);
    }
    // A file that cannot be read is never opened: an edit would replace it
    // with what little was read, and a copy from it would copy nothing.
    if (loaded != 0) {
      const auto message = messages::cannotReadBankFile(path, problem);
      if (unreadable != nullptr) *unreadable = message;
      refuse(message);
      return -1;
    }
    index = takeEntry(std::move(data));
  }
  // The flag follows the last file or unit bank opened, shared opens included, not each entry.
  isFactoryData_ = factoryDigests_.isFactoryFile(pathFromText(path));
  return index;
}

int BankDatManager::openUnit(DataKind kind, int bank) {
  // Without unit requests no unit bank can be opened.
  if (requests_ == nullptr) return -1;
  int index = findShared(kind, bank, {});
  if (index >= 0) {
    ++entries_[index].users;
  } else {
    std::unique_ptr<BankDatBase> data;
    if (kind == DataKind::SingleUnitBank)
      data = std::make_unique<CorvaBank>(bank, *requests_);
    else
      data = std::make_unique<MultiCorvaBank>(bank, *requests_);
    index = takeEntry(std::move(data));
    if (index < 0) return -1;
  }
  // Each open, a shared one too, clears the cached contents and asks the unit for the bank again.
  isFactoryData_ = false;
  auto& unitBank = static_cast<UnitBankBase&>(*entries_[index].data);
  unitBank.clearCache();
  if (kind == DataKind::SingleUnitBank)
    requests_->openUnitBank(bank, asSingleUnit(unitBank));
  else
    requests_->openUnitMultiBank(bank, asMultiUnit(unitBank));
  return index;
}

int BankDatManager::openSingleBankFile(const std::string& path, juce::String* unreadable) {
  return openFile(DataKind::SingleFile, path, unreadable);
}
int BankDatManager::openMultiBankFile(const std::string& path, juce::String* unreadable) {
  return openFile(DataKind::MultiFile, path, unreadable);
}
int BankDatManager::openSingleUnitBank(int bank) {
  return openUnit(DataKind::SingleUnitBank, bank);
}
int BankDatManager::openMultiUnitBank(int multiBank) {
  return openUnit(DataKind::MultiUnitBank, multiBank);
}

void BankDatManager::release(int entry) {
  if (dataAt(entry) == nullptr) return;
  auto& e = entries_[entry];
  // The last user destroys the data; until then each release only lowers the count.
  if (--e.users > 0) return;
  // Requests still waiting for the unit hold only weak references to it.
  e.data.reset();
  e.users = 0;
}

BankDatBase* BankDatManager::dataAt(int entry) const {
  // Out-of-range and unused entries give null, which every callback checks before doing anything.
  if (entry < 0 || entry >= kEntryCount || entries_[entry].users <= 0) return nullptr;
  return entries_[entry].data.get();
}

BankDatBase* BankDatManager::getData(int entry) const {
  return dataAt(entry);
}

int BankDatManager::getUserCount(int entry) const {
  // Negative counts are reported as 0.
  return entry >= 0 && entry < kEntryCount ? std::max(entries_[entry].users, 0) : 0;
}

// ---- Change notification ---------------------------------------------------

void BankDatManager::addListener(Listener* listener) {
  if (listener != nullptr) listeners_.add(listener);
}

void BankDatManager::removeListener(Listener* listener) {
  if (listener != nullptr) listeners_.remove(listener);
}

// Called by each bank data as its listener; every entry showing the same bank (same kind, and same
// path for files or same index for unit banks) is passed on to the manager's listeners.
void BankDatManager::dataChanged(DataKind kind, int bankIndex, const std::string& filePath) {
  for (int i = 0; i < kEntryCount; ++i) {
    auto* data = dataAt(i);
    if (data == nullptr) continue;
    const auto info = data->getDataInfo();
    const bool same =
        info.kind == kind && (isFileKind(kind) ? info.filePath == filePath : info.bankIndex == bankIndex);
    if (!same) continue;
    // A listener may release the entry: the rest are not told about gone data.
    const juce::WeakReference<BankDatBase> told(data);
    listeners_.callWhile([&told] { return told != nullptr; },
                         [i, data](Listener& listener) { listener.entryChanged(i, *data); });
  }
}

// The paths of the open file entries, in entry order.
std::vector<std::string> BankDatManager::shownFiles() const {
  std::vector<std::string> files;
  for (int i = 0; i < kEntryCount; ++i)
    if (const auto* data = dataAt(i); data != nullptr && isFileKind(data->getDataInfo().kind))
      files.push_back(data->getDataInfo().filePath);
  return files;
}

// Every entry showing `path` is read again from disk. A failed read shows the reason and tells no
// one; a successful one tells the listeners without saving, since the file already holds what was
// read.
void BankDatManager::reloadFile(const std::string& path) {
  for (int i = 0; i < kEntryCount; ++i) {
    auto* data = dataAt(i);
    if (data == nullptr || !isFileKind(data->getDataInfo().kind) || data->getDataInfo().filePath != path)
      continue;
    std::string reason;
    const bool read = data->getDataInfo().kind == DataKind::SingleFile ? asSingleFile(*data).reload(&reason)
                                                                       : asMultiFile(*data).reload(&reason);
    if (!read) {
      refuse(messages::cannotReadBankFile(path, reason));
      continue;
    }
    data->notifyListeners();
  }
}

// ---- Helpers ---------------------------------------------------------------

bool BankDatManager::refuse(const juce::String& message) const {
  // Always false, so a callback can end with `return refuse(...)`.
  if (statusLine_) statusLine_(message);
  return false;
}

// The change runs through changeBankFile; its message goes to fileProblem_ when that is set,
// otherwise to the status line. The result is whether the file was written.
bool BankDatManager::changeFile(BankDatBase& data, const BankFileChange& change) const {
  const auto result = changeBankFile(data, change);
  if (result.message.isNotEmpty()) {
    if (fileProblem_)
      fileProblem_(result.message);
    else
      refuse(result.message);
  }
  return result.written();
}

bool BankDatManager::isFilled(const BankDatBase& data, DataKind kind, int slot) const {
  // File kinds ask for the length with no destination; a positive length means the slot is filled.
  if (kind == DataKind::SingleFile) return data.getPatch(slot, nullptr) > 0;
  if (kind == DataKind::MultiFile) return data.getMultiRecord(slot, nullptr) > 0;
  // Unit banks are not checked here and always count as filled.
  return true;
}

// The multi bank is asked from the unit again after a change to it. Only unit kinds reach this,
// and they exist only when requests_ is set.
void BankDatManager::rereadMultiBank(BankDatBase& data) {
  auto& bank = asMultiUnit(data);
  requests_->openUnitMultiBank(bank.getBankIndex(), bank);
}

// ---- The editing callbacks -------------------------------------------------

bool BankDatManager::renamePatch(int entry, int slot, const std::string& name) {
  auto* data = dataAt(entry);
  if (data == nullptr) return false;
  // Unit banks are renamed directly; files go through changeFile with the one slot listed as
  // changed.
  if (!isFileKind(data->getDataInfo().kind)) return data->setName(slot, name) == 0;
  return changeFile(*data, {changes::rename(slot, name), {slot}, [&](BankDatBase& bank) {
                              return bank.setName(slot, name) == 0;
                            }});
}

bool BankDatManager::renameMulti(int entry, int slot, const std::vector<std::string>& names) {
  auto* data = dataAt(entry);
  if (data == nullptr) return false;
  switch (data->getDataInfo().kind) {
    case DataKind::MultiUnitBank:
      return asMultiUnit(*data).renameWithParts(slot, names) == 0;
    case DataKind::MultiFile:
      return changeFile(
          *data, {changes::rename(slot, names.empty() ? "" : names[0]), {slot}, [&](BankDatBase& bank) {
                    return asMultiFile(bank).renameWithParts(slot, names) == 0;
                  }});
    default:
      return false;
  }
}

// A block is moved to before or after `target`. For files every moved slot and every slot the
// block passes must be filled. Example: slots 10 to 12 put before 20 check slots 10 to 19, after
// 20 also 20; put before 5 they check 5 to 12, after 5 they check 6 to 12.
bool BankDatManager::insertPatches(int entry, int target, int placement, const SlotSelection& selection) {
  auto* data = dataAt(entry);
  if (data == nullptr || selection.empty() || !isValidSlot(target)) return false;
  const DataKind kind = data->getDataInfo().kind;
  const int n = selection.count();
  const int first = selection.first();
  const bool after = placement == kPlaceAfter;

  if (isFileKind(kind)) {
    for (int s : selection.indices())
      if (!isFilled(*data, kind, s)) return refuse(messages::kInsertEmptyItem);
    // The slots that the block passes on its way must all be filled.
    int start = first;
    int count = target - first + (after ? 1 : 0);
    if (target < first) {
      start = after ? target + 1 : target;
      count = first + n - target - (after ? 1 : 0);
    }
    for (int i = start; i < start + count; ++i)
      if (!isFilled(*data, kind, i)) return refuse(messages::kInsertPosition);
  }

  // From here `target` is the slot the block goes before.
  if (after) ++target;  // target <= 127 here, so at most 128: the end of the bank

  // A selection of several ranges is refused when the target falls strictly inside one of its
  // ranges of more than one slot. A single range is refused when the target lies from its first
  // slot to one past its last: slots 10 to 12 placed before 13 would not move.
  if (selection.numRanges() > 1) {
    for (const auto& r : selection.ranges())
      if (r.end - r.start > 1 && r.start < target && target < r.end) return refuse(messages::kInsertPosition);
  } else if (target >= first && first + n >= target) {
    return refuse(messages::kInsertPosition);
  }

  if (isFileKind(kind)) {
    // The changed span covers the selection and the target, kept within the bank: slots 10 to 12
    // moved before 20 give low 10 and high 21, eleven slots.
    const int low = std::min(first, target);
    const int high = std::max(selection.last() + 1, std::min(target + 1, kSlotCount));
    bool refusedMove = false;
    // The description names the slot that was picked, so one is taken off again for "after".
    const bool written = changeFile(*data, {changes::move(selection, after ? target - 1 : target),
                                            slotsOf(selection, low, high - low), [&](BankDatBase& bank) {
                                              refusedMove = !bank.moveSelection(target, selection);
                                              return !refusedMove;
                                            }});
    // A move refused by the bank reports the position problem, whatever changeFile returned.
    return refusedMove ? refuse(messages::kInsertPosition) : written;
  }
  // On the unit the result of the move is not checked; a multi unit bank is then read again.
  data->moveSelection(target, selection);
  if (kind == DataKind::MultiUnitBank) rereadMultiBank(*data);
  return true;
}

bool BankDatManager::swapPatches(int entry, int target, const SlotSelection& selection) {
  auto* data = dataAt(entry);
  if (data == nullptr || selection.empty() || target < 0) return false;
  const int n = selection.count();
  // A block of more than one slot needs `n` slots from `target`: 3 slots at target 126 are
  // refused.
  if (n > 1 && kSlotCount - target < n) return refuse(messages::kSwapRange);
  // A target strictly inside the selection, or a block running past slot 127, is refused: one slot
  // at 127 passes (1 + 127 = 128), at 128 it does not.
  if ((selection.first() < target && target < selection.last()) || n + target > kSlotCount)
    return refuse(messages::kSwapPosition);

  if (!isFileKind(data->getDataInfo().kind)) {
    data->swapSelection(target, selection);  // a multi unit bank re-reads itself afterwards
    return true;
  }
  return changeFile(*data,
                    {changes::swap(selection, target), slotsOf(selection, target, n), [&](BankDatBase& bank) {
                       bank.swapSelection(target, selection);
                       return true;
                     }});
}

bool BankDatManager::copyFileToFile(BankDatBase& target, int position, const SlotSelection& selection,
                                    BankDatBase& source, DataKind kind) {
  // Gathered first, so that a copy within one file never reads what it has
  // just written.
  const auto indices = selection.indices();
  const int count = static_cast<int>(indices.size());
  const bool sameFile = &target == &source;
  return changeFile(
      target,
      {changes::copy(selection, source.getDataInfo()),
       // Within one file the source slots are read from the file as well.
       sameFile ? slotsOf(selection, position, count) : slotsOf({}, position, count), [&](BankDatBase& bank) {
         if (kind == DataKind::SingleFile) {
           CorvaDat gathered;
           std::vector<uint8_t> buffer(kPatchCapacity);
           for (int i = 0; i < count; ++i)
             gathered.fillSlot(i, buffer.data(), source.getPatch(indices[i], buffer.data()));
           for (int i = 0; i < count; ++i) {
             const auto& slot = gathered.slotAt(i);
             bank.setPatch(position + i, slot.data.data(), slot.length);
           }
         } else {
           std::vector<MultiPatchRecord> gathered(indices.size());
           for (int i = 0; i < count; ++i) source.getMultiPatch(indices[i], gathered[i]);
           for (int i = 0; i < count; ++i) bank.setMultiPatch(position + i, gathered[i]);
         }
         return true;
       }});
}

// Copies a selection between two open entries; both must be single or both multi. File to file is
// done here; every other pair goes to the unit through requests_.
bool BankDatManager::copyPatches(int targetEntry, int target, const SlotSelection& selection,
                                 int sourceEntry) {
  auto* to = dataAt(targetEntry);
  auto* from = dataAt(sourceEntry);
  if (to == nullptr || from == nullptr || selection.empty() || target < 0) return false;
  const int n = selection.count();
  // The range check comes before the slot check, so a block running past slot 127 gets its
  // message.
  if (n >= 2 && kSlotCount - target < n) return refuse(messages::kCopyRange);
  if (!isValidSlot(target)) return false;

  const DataKind toKind = to->getDataInfo().kind;
  const DataKind fromKind = from->getDataInfo().kind;
  if (isMultiKind(toKind) != isMultiKind(fromKind)) return false;
  if (isFileKind(fromKind) && isFileKind(toKind))
    return copyFileToFile(*to, target, selection, *from, fromKind);
  if (requests_ == nullptr) return false;

  switch (fromKind) {
    case DataKind::SingleFile: {
      auto& bank = asSingleUnit(*to);
      requests_->writePatches(asSingleFile(*from), selection, bank.getBankIndex(), target, &bank);
      break;
    }
    case DataKind::MultiFile: {
      auto& bank = asMultiUnit(*to);
      requests_->writeMultis(asMultiFile(*from), selection, bank.getBankIndex(), target, &bank);
      rereadMultiBank(bank);
      break;
    }
    case DataKind::SingleUnitBank:
      if (toKind == DataKind::SingleUnitBank) {
        requests_->copyOnUnit(asSingleUnit(*from), selection, asSingleUnit(*to), target);
        return true;
      }
      // The target file is given the description of the change before the read is requested; the
      // patches themselves come from the unit through that request.
      to->describeChange(changes::copy(selection, from->getDataInfo()));
      requests_->readPatches(asSingleUnit(*from).getBankIndex(), selection, asSingleFile(*to), target);
      break;
    case DataKind::MultiUnitBank:
      if (toKind == DataKind::MultiUnitBank) {
        // A copy on the unit returns here without telling the source's listeners.
        requests_->copyOnUnit(asMultiUnit(*from), selection, asMultiUnit(*to), target);
        rereadMultiBank(*to);
        return true;
      }
      to->describeChange(changes::copy(selection, from->getDataInfo()));
      requests_->readMultis(asMultiUnit(*from).getBankIndex(), selection, asMultiFile(*to), target);
      break;
  }
  // The source did not change: its listeners are told, its file is not rewritten.
  from->notifyListeners();
  return true;
}

// Fills the clipboard that matches the kind. From files only filled slots are taken and packed
// from clipboard slot 0: a selection of 3, 5 and 9 with 5 empty leaves 3 and 9 in slots 0 and 1.
// From the unit the clipboard is emptied and filled by the read request from slot 0.
bool BankDatManager::copyToClipboard(int entry, const SlotSelection& selection) {
  auto* data = dataAt(entry);
  if (data == nullptr || selection.empty()) return false;
  switch (data->getDataInfo().kind) {
    case DataKind::SingleFile: {
      singleClipboard_->clear();
      std::vector<uint8_t> buffer(kPatchCapacity);
      int next = 0;
      for (int s : selection.indices()) {
        const int length = data->getPatch(s, buffer.data());
        if (length > 0) singleClipboard_->fillSlot(next++, buffer.data(), length);
      }
      return true;
    }
    case DataKind::MultiFile: {
      multiClipboard_->clear();
      auto record = std::make_unique<MultiPatchRecord>();
      int next = 0;
      for (int s : selection.indices())
        if (data->getMultiPatch(s, *record) > 0) multiClipboard_->setMultiPatch(next++, *record);
      return true;
    }
    case DataKind::SingleUnitBank:
      if (requests_ == nullptr) return false;
      singleClipboard_->clear();
      requests_->readPatches(asSingleUnit(*data).getBankIndex(), selection, *singleClipboard_, 0);
      return true;
    case DataKind::MultiUnitBank:
      if (requests_ == nullptr) return false;
      multiClipboard_->clear();
      requests_->readMultis(asMultiUnit(*data).getBankIndex(), selection, *multiClipboard_, 0);
      return true;
  }
  return false;
}

bool BankDatManager::pasteFromClipboard(int entry, int target, int selectedCount) {
  auto* data = dataAt(entry);
  if (data == nullptr) return false;
  const DataKind kind = data->getDataInfo().kind;
  // The clipboard size counts its filled slots.
  const int size = isMultiKind(kind) ? multiClipboard_->countFilled() : singleClipboard_->countPresent();

  // With one slot selected the whole clipboard is pasted from there; with several selected the
  // clipboard must hold fewer than the selection, so 3 held and 2 selected is refused, and so is a
  // selection of 0.
  if (size >= selectedCount && selectedCount != 1) return refuse(messages::kPasteSelectSlot);
  if (size <= 0) return refuse(messages::kPasteEmptyClipboard);
  if (size > 1 && kSlotCount - target < size) return refuse(messages::kPasteRange);
  if (!isValidSlot(target)) return false;
  // More selected slots than the clipboard holds repeat it, but never past slot 127.
  const int count = selectedCount == 1 ? size : std::min(selectedCount, kSlotCount - target);
  // The first `size` clipboard slots are taken as the filled ones, as copyToClipboard packs them
  // from slot 0 for files.
  const auto clipboardSlots = SlotSelection::range(0, size);

  switch (kind) {
    case DataKind::SingleFile:
    case DataKind::MultiFile:
      return changeFile(*data,
                        {changes::paste(count, target), slotsOf({}, target, count), [&](BankDatBase& bank) {
                           auto record = std::make_unique<MultiPatchRecord>();
                           for (int k = 0; k < count; ++k) {
                             if (kind == DataKind::MultiFile) {
                               // `k % size` cycles through the clipboard; an empty clipboard slot
                               // leaves its target slot as it was.
                               if (multiClipboard_->getMultiPatch(k % size, *record) > 0)
                                 bank.setMultiPatch(target + k, *record);
                               continue;
                             }
                             const auto& slot = singleClipboard_->slotAt(k % size);
                             if (slot.present != 0) bank.setPatch(target + k, slot.data.data(), slot.length);
                           }
                           return true;
                         }});
    case DataKind::SingleUnitBank: {
      if (requests_ == nullptr) return false;
      auto& bank = asSingleUnit(*data);
      if (selectedCount == 1)
        requests_->writePatches(*singleClipboard_, clipboardSlots, bank.getBankIndex(), target, &bank);
      else
        requests_->writePatchesCycling(*singleClipboard_, clipboardSlots, count, bank.getBankIndex(), target,
                                       &bank);
      return true;
    }
    case DataKind::MultiUnitBank: {
      if (requests_ == nullptr) return false;
      auto& bank = asMultiUnit(*data);
      if (selectedCount == 1)
        requests_->writeMultis(*multiClipboard_, clipboardSlots, bank.getBankIndex(), target, &bank);
      else
        requests_->writeMultisCycling(*multiClipboard_, clipboardSlots, count, bank.getBankIndex(), target,
                                      &bank);
      // The multi unit bank is read again after the writes are requested.
      rereadMultiBank(bank);
      return true;
    }
  }
  // Reached only by a kind that none of the cases handles.
  return refuse(messages::kPasteUnknownKind);
}

bool BankDatManager::deletePatches(int entry, const SlotSelection& selection) {
  auto* data = dataAt(entry);
  if (data == nullptr) return false;
  const DataKind kind = data->getDataInfo().kind;
  // Slots on the unit cannot be deleted; this is refused with a message, while an empty selection
  // is refused silently.
  if (!isFileKind(kind)) return refuse(messages::kDeleteFromUnit);
  if (selection.empty()) return false;
  return changeFile(*data, {changes::erase(selection), slotsOf(selection), [&](BankDatBase& bank) {
                              // A single slot is emptied by a zero-length patch, a multi slot by
                              // writing an empty record.
                              const auto empty = std::make_unique<MultiPatchRecord>();
                              for (int s : selection.indices()) {
                                if (kind == DataKind::SingleFile)
                                  bank.setPatch(s, nullptr, 0);
                                else
                                  bank.setMultiPatch(s, *empty);
                              }
                              return true;
                            }});
}

}  // namespace corvantide

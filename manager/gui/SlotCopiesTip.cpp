// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/SlotCopiesTip.h"

#include "manager/data/NameIndex.h"
#include "manager/data/SlotSearch.h"

namespace corvantide {
namespace {

// The other slots with the slot's sound; -1 when the slot's bank is not in
// the table or its sound is not known.
int countCopies(const NameTable& banks, const std::string& file, int slot) {
  // Only the first bank whose path equals the file is looked at: a slot missing there, or holding
  // sound 0 (not known), gives -1 at once; a file in no bank of the table also gives -1.
  for (size_t b = 0; b < banks.bankCount(); ++b) {
    const auto bank = banks.bank(b);
    if (bank.path != file) continue;
    for (size_t row = bank.firstSlot; row < bank.firstSlot + bank.slotCount; ++row)
      if (banks.slot(row).slot == slot && banks.slot(row).sound != 0)
        return static_cast<int>(otherCopies(banks, file, slot).size());
    return -1;
  }
  return -1;
}

}  // namespace

SlotCopiesTip::SlotCopiesTip(BankDatManager& banks, std::filesystem::path indexFile,
                             std::filesystem::path root)
    : banks_(banks), indexFile_(std::move(indexFile)), root_(std::move(root)) {
  banks_.addListener(this);
}

// The listener goes first so no forget arrives during teardown; stop_ is set without the lock so a
// scan under way sees it; stopping_ is set under the mutex so the waiting worker cannot miss the
// wake-up before the join.
SlotCopiesTip::~SlotCopiesTip() {
  banks_.removeListener(this);
  stop_ = true;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

juce::String SlotCopiesTip::textOf(int copies) {
  return copies == 1 ? juce::String("1 other copy") : juce::String(copies) + " other copies";
}

// The epoch in Ask makes every count made before a forget stale. asked_ keeps repeated looks at
// the same slot from waking the worker again; waiting_ holds only the newest question, so one not
// yet taken is replaced. The worker thread starts at the first question.
juce::String SlotCopiesTip::tipFor(const std::string& bankFile, int slot) {
  const std::lock_guard<std::mutex> lock(mutex_);
  const Ask ask{bankFile, slot, epoch_};
  if (counted_ == ask) return copies_ < 0 ? juce::String() : textOf(copies_);
  if (asked_ != ask) {
    asked_ = ask;
    waiting_ = ask;
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    wake_.notify_all();
  }
  return {};
}

void SlotCopiesTip::forget() {
  const std::lock_guard<std::mutex> lock(mutex_);
  ++epoch_;
}

bool SlotCopiesTip::isCounting() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return counting_ || waiting_.has_value();
}

// The mutex is released during the scan, so tipFor never waits for a count; the result is stored
// under the Ask as it was taken, so a forget meanwhile leaves it unused and the next look asks
// again.
void SlotCopiesTip::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || waiting_.has_value(); });
    if (stopping_) return;
    const Ask ask = *std::exchange(waiting_, std::nullopt);
    counting_ = true;
    lock.unlock();
    const int copies = countCopies(NameIndex(indexFile_).scan(root_, nullptr, &stop_), ask.file, ask.slot);
    lock.lock();
    counting_ = false;
    counted_ = ask;
    copies_ = copies;
  }
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/engine/FileFetchWrites.h"

#include "manager/data/BankFileChange.h"

namespace corvantide {

namespace {

BankFileChange fetchedPatches(FileFetchWrites::Store store) {
  // One more part of the change the fetch's copy named, for the history.
  BankFileChange change{"store the patches fetched from the unit", {}, std::move(store)};
  change.continuesChange = true;
  return change;
}

}  // namespace

FileFetchWrites::FileFetchWrites(Clock clock) : clock_(std::move(clock)) {
  // With no clock given, the high-resolution millisecond counter is used.
  if (!clock_) clock_ = [] { return static_cast<int64_t>(juce::Time::getMillisecondCounterHiRes()); };
}

FileFetchWrites::~FileFetchWrites() {
  writeAll();
}

void FileFetchWrites::add(BankDatBase& data, int slot, Store store) {
  const auto info = data.getDataInfo();
  // Data of another kind or without a path takes the patch at once as its own change; nothing is
  // kept.
  if (!isFileKind(info.kind) || info.filePath.empty()) {
    changeBankFile(data, fetchedPatches(std::move(store)));
    return;
  }
  // The 250 ms count starts at the first kept patch: a patch at 1000 ms makes writeDue() write at
  // 1250, not at 1200.
  if (pending_.empty()) lastWriteMs_ = clock_();
  // One entry per data; slots and stores grow side by side in arrival order.
  for (auto& pending : pending_) {
    if (pending.data.get() == &data) {
      pending.slots.push_back(slot);
      pending.stores.push_back(std::move(store));
      return;
    }
  }
  pending_.push_back({&data, {slot}, {}});
  pending_.back().stores.push_back(std::move(store));
}

FileFetchWrites::Failure FileFetchWrites::writeDue() {
  // Too soon or nothing kept gives an empty Failure, whose failed() is false.
  if (pending_.empty() || clock_() - lastWriteMs_ < kWriteEveryMs) return {};
  lastWriteMs_ = clock_();
  return write(false);
}

FileFetchWrites::Failure FileFetchWrites::writeAll() {
  return write(true);
}

FileFetchWrites::Failure FileFetchWrites::write(bool multiBanksToo) {
  Failure problem;
  // A listener told of one file may end the transfer: the list is taken first.
  auto pending = std::move(pending_);
  // A moved-from vector is only valid, not surely empty; clearing it lets multi files be put back
  // cleanly.
  pending_.clear();
  for (auto& file : pending) {
    auto* data = file.data.get();
    // Data that has gone loses its kept patches silently.
    if (data == nullptr) continue;
    if (!multiBanksToo && data->getDataInfo().kind == DataKind::MultiFile) {
      // A multi bank file stays kept until writeAll().
      pending_.push_back(std::move(file));
      continue;
    }
    // All kept patches of one file go in as a single change, applied in the order they arrived.
    const auto result = changeBankFile(*data, fetchedPatches([&file](BankDatBase& bank) {
      for (const auto& store : file.stores) store(bank);
      return true;
    }));
    // Only the first failure is returned; the remaining files are still written.
    if (result.outcome == ChangeOutcome::Failed && !problem.failed())
      problem = {result.message, file.data, std::move(file.slots)};
  }
  return problem;
}

}  // namespace corvantide

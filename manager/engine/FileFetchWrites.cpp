// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/engine/FileFetchWrites.h"

#include <algorithm>

namespace corvantide {

FileFetchWrites::FileFetchWrites(Clock clock) : clock_(std::move(clock)) {
  if (!clock_) clock_ = [] { return static_cast<int64_t>(juce::Time::getMillisecondCounterHiRes()); };
}

FileFetchWrites::~FileFetchWrites() {
  writeAll();
}

void FileFetchWrites::hold(BankDatBase& data) {
  const auto same = [&data](const juce::WeakReference<BankDatBase>& held) { return held.get() == &data; };
  if (std::any_of(held_.begin(), held_.end(), same)) return;
  if (held_.empty()) lastWriteMs_ = clock_();
  data.holdSaves();
  held_.emplace_back(&data);
}

bool FileFetchWrites::writeDue() {
  if (held_.empty() || clock_() - lastWriteMs_ < kWriteEveryMs) return true;
  lastWriteMs_ = clock_();
  bool ok = true;
  // A listener told of one file may let another go: each is read again.
  for (size_t i = 0; i < held_.size(); ++i)
    if (auto* data = held_[i].get()) ok = data->saveHeldChanges() != kSaveFailed && ok;
  return ok;
}

bool FileFetchWrites::writeAll() {
  bool ok = true;
  const auto held = std::move(held_);
  held_.clear();
  for (const auto& ref : held)
    if (auto* data = ref.get()) ok = data->releaseSaves() != kSaveFailed && ok;
  return ok;
}

}  // namespace corvantide

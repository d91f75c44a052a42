// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bank files a transfer fetches patches into. Each patch that arrives
// goes into the file's data at once; the file itself is written (and its
// browsers told) at most every 250 ms while patches keep coming, and once
// more when the transfer ends, whether it finished, was cancelled or failed:
// what arrived is kept. Each writing replaces the whole file, so writing it
// once per patch cost far more than the fetch itself.
//
// Message thread only.
#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "manager/data/BankDatBase.h"

namespace corvantide {

class FileFetchWrites {
 public:
  using Clock = std::function<int64_t()>;  // milliseconds
  static constexpr int64_t kWriteEveryMs = 250;

  // The real clock by default.
  explicit FileFetchWrites(Clock clock = {});
  // Writes what is still held.
  ~FileFetchWrites();
  FileFetchWrites(const FileFetchWrites&) = delete;
  FileFetchWrites& operator=(const FileFetchWrites&) = delete;

  // Before a fetched patch goes into `data`: its writing waits for writeDue
  // or writeAll. Data that goes away meanwhile is simply forgotten.
  void hold(BankDatBase& data);
  // Writes the held files when 250 ms have passed since the last writing;
  // false when a file could not be written.
  bool writeDue();
  // Writes every held file and lets them go; false when one could not be
  // written.
  bool writeAll();
  bool holdsAny() const { return !held_.empty(); }

 private:
  Clock clock_;
  std::vector<juce::WeakReference<BankDatBase>> held_;
  int64_t lastWriteMs_ = 0;
};

}  // namespace corvantide

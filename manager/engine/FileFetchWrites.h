// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bank files a transfer fetches patches into. The patches that arrive
// for a bank file are kept here and stored into it at most every 250 ms while
// they keep coming, and once more when the transfer ends, whether it
// finished, was cancelled or failed: what arrived is kept. Each storing is one
// change of the file (changeBankFile: under its lock, on what the file holds
// then, so another program's changes meanwhile are kept) and shows in the
// browsers; writing the whole file once per patch cost far more than the
// fetch itself. A multi bank file is written at the end only: the parts of
// its multis arrive into part banks in memory before the multis' records,
// and a writing reads the file again. Data without a file (the clipboard, a
// multi's part banks) takes each patch at once.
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
  using Store = std::function<bool(BankDatBase&)>;
  static constexpr int64_t kWriteEveryMs = 250;

  // A writing that failed: its message (naming the file and why), the data
  // of that file and the slots whose patches it could not store.
  struct Failure {
    juce::String message;
    juce::WeakReference<BankDatBase> data;
    std::vector<int> slots;
    bool failed() const { return message.isNotEmpty(); }
  };

  // The real clock by default.
  explicit FileFetchWrites(Clock clock = {});
  // Writes what is still kept.
  ~FileFetchWrites();
  FileFetchWrites(const FileFetchWrites&) = delete;
  FileFetchWrites& operator=(const FileFetchWrites&) = delete;

  // A fetched patch for `data`, which `store` puts in `slot`. Data that
  // goes away before the writing is simply forgotten.
  void add(BankDatBase& data, int slot, Store store);
  // Writes the kept patches of single bank files when 250 ms have passed
  // since the last writing; the first writing that failed, if one did.
  Failure writeDue();
  // Writes every kept patch; the first writing that failed, if one did.
  Failure writeAll();
  bool holdsAny() const { return !pending_.empty(); }

 private:
  struct Pending {
    juce::WeakReference<BankDatBase> data;
    std::vector<int> slots;
    std::vector<Store> stores;
  };

  Failure write(bool multiBanksToo);

  Clock clock_;
  std::vector<Pending> pending_;
  int64_t lastWriteMs_ = 0;
};

}  // namespace corvantide

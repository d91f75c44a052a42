// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tooltip of a selected slot of a bank file: how many other slots under
// the patch folder hold the same sound ("3 other copies"), by the fingerprint
// that `dupes` and the find box's `=same` use. Counting reads the name index
// (and any bank that changed since), so it runs on a thread of its own: the
// tooltip asks, shows nothing until the count is there, and shows it at its
// next look. Counts are made again after a bank shown changed or the
// selection changed (forget).
#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "manager/data/BankDatManager.h"

namespace corvantide {

class SlotCopiesTip : private BankDatManager::Listener {
 public:
  // Forgets its counts whenever a bank of `banks` changes.
  SlotCopiesTip(BankDatManager& banks, std::filesystem::path indexFile, std::filesystem::path root);
  // Stops a count under way at the next bank file it reads and waits for that.
  ~SlotCopiesTip() override;

  // Message thread. The tooltip for `slot` of the bank file: the count once
  // known, empty until then (and for a bank outside the patch folder).
  juce::String tipFor(const std::string& bankFile, int slot);
  // The counts known are counted again when next asked.
  void forget();
  // Whether a count is under way or waiting (for tests).
  bool isCounting();

  // "1 other copy", "n other copies".
  static juce::String textOf(int copies);

 private:
  struct Ask {
    std::string file;
    int slot = -1;
    int epoch = 0;
    bool operator==(const Ask&) const = default;
  };
  void run();
  void entryChanged(int, BankDatBase&) override { forget(); }

  BankDatManager& banks_;
  const std::filesystem::path indexFile_;
  const std::filesystem::path root_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Ask> waiting_;
  std::optional<Ask> asked_;
  std::optional<Ask> counted_;
  int copies_ = -1;  // of `counted_`; -1: the slot is not in the index
  int epoch_ = 0;
  bool counting_ = false;
  bool stopping_ = false;
  std::atomic<bool> stop_{false};
  // Started at the first question.
  std::thread worker_;
};

}  // namespace corvantide

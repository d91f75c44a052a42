// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names and sound fingerprints of every bank file under a folder, kept
// in a small index file so that a search need not open every bank again: a
// bank file is read only when its size or modification time differs from
// what the index holds. Find, duplicates and the window's find box use it.

#include <atomic>
#include <filesystem>

#include "manager/data/NameTable.h"

namespace corvantide {

struct ScanCounts {
  int read = 0;        // bank files read
  int known = 0;       // taken from the index
  int unreadable = 0;  // not bank files after all; left out
};

class NameIndex {
 public:
  // `file`: where the index is kept; empty keeps none (every scan reads all).
  explicit NameIndex(std::filesystem::path file);

  // $XDG_STATE_HOME/corvantide/name-index (as BankHistory's folder).
  static std::filesystem::path defaultFile();

  // Every .corva and .corvamulti file under `root`, sorted by path; the
  // index file is rewritten when anything changed. A file that cannot be
  // read is left out. Once `stop` is set the scan ends at the next file,
  // with no banks and the index file as it was.
  NameTable scan(const std::filesystem::path& root, ScanCounts* counts = nullptr,
                 const std::atomic<bool>* stop = nullptr);

 private:
  NameTable load() const;

  std::filesystem::path file_;
};

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The versions of bank files kept before each change, outside the patch
// folders: a folder per bank file (named by a digest of its path) holding an
// index and one file per version. Every write of a bank file passes here
// first (BankFileWrite.h), whichever program makes it.
//
// Version N is the content the file had before change N, described by that
// change ("rename slot 2 to Warm Pad"). Kept are at most the last
// `versionsPerFile` versions of a file and `totalBytes` over all files,
// oldest dropped first. A history that cannot be written never stops the
// change: it says so once, through `onProblem`.
//
// Stepping back and forth (the window's undo and redo) is recorded in the
// versions themselves: `position` is the change whose result the file holds
// after a version's change, `newest` the last change that a redo can reach.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "manager/data/ChangeNote.h"

namespace corvantide {

struct HistoryVersion {
  int number = 0;
  int64_t timeMs = 0;  // when the change was made, ms since 1970
  int64_t size = 0;    // of the kept content; -1 when no file was there
  int position = 0;
  int newest = 0;
  uint64_t changeId = 0;
  std::string description;
};

struct HistoryLimits {
  int versionsPerFile = 100;
  int64_t totalBytes = int64_t{200} * 1024 * 1024;
};

class BankHistory {
 public:
  using Limits = HistoryLimits;
  using ProblemSink = std::function<void(const std::string&)>;

  explicit BankHistory(std::filesystem::path folder, Limits limits = {}, ProblemSink onProblem = {});

  // $XDG_STATE_HOME/corvantide/history (~/.local/state/... without it);
  // %LOCALAPPDATA%\corvantide\history on Windows.
  static std::filesystem::path defaultFolder();

  // Keeps what is at `bank` now as the version before the change. A second
  // write of the same change keeps nothing more. `position` and `newest`
  // as above; -1 for an ordinary change (it becomes both). False when it
  // could not be kept (said once).
  bool keep(const std::filesystem::path& bank, const ChangeNote& note, int position = -1, int newest = -1);

  // After a write that failed: the newest version stops sharing its bytes
  // with the file (which another program might change in place).
  void separateNewest(const std::filesystem::path& bank) const;

  // Oldest first.
  std::vector<HistoryVersion> versions(const std::filesystem::path& bank) const;
  std::optional<HistoryVersion> version(const std::filesystem::path& bank, int number) const;
  // The kept content of a version: nullopt when the version is gone; an
  // empty vector for "no file was there".
  std::optional<std::vector<uint8_t>> content(const std::filesystem::path& bank, int number) const;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folderOf(const std::filesystem::path& bank) const;
  // The bytes dropped.
  int64_t dropOldest(const std::filesystem::path& bankFolder, std::vector<HistoryVersion>& list) const;
  void keepTotalBound();
  bool fail(const std::string& what);

  std::filesystem::path folder_;
  Limits limits_;
  ProblemSink onProblem_;
  // Writes of different bank files may keep versions from several threads.
  std::mutex mutex_;
  bool problemSaid_ = false;
  // The history's size as last counted, with what this process kept since.
  // Counting reads every bank's index, so it is done at the first change,
  // when this sum passes the bound, and every kRecountEvery changes (other
  // programs keep versions too).
  std::optional<int64_t> total_;
  int changesSinceCount_ = 0;
  // The time of the last version kept: a version is stamped at least a
  // millisecond after it, so that the oldest of any file is one version even
  // when several are kept within one millisecond.
  int64_t lastTimeMs_ = 0;
  static constexpr int kRecountEvery = 64;
};

// The history every bank-file write of this process goes through; none until
// a program installs one (tests and tools that keep no history).
BankHistory* installedBankHistory();
void installBankHistory(BankHistory* history);

}  // namespace corvantide

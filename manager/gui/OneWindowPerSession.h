// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One manager window per user session: two windows on the same bank files
// would each show the other's changes only late. The first start holds a
// lock in the user's runtime folder ($XDG_RUNTIME_DIR, else the manager's
// settings folder); a later start leaves the files it was given in a folder
// beside the lock that only the user can write into (PrivateFolder.h),
// touches the request file and ends. The first window, watching that file,
// comes to the front and opens the files as if it had been started with
// them. The files are names to open, never anything to run.
#include <juce_events/juce_events.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/FileLock.h"
#include "files/FileWatcher.h"

namespace corvantide {

class OneWindowPerSession : private juce::Timer {
 public:
  using Raise = std::function<void(const std::vector<std::string>& files)>;

  // `folder` empty: the user's runtime folder. `files`: what a later start
  // hands to the first window (absolute paths).
  explicit OneWindowPerSession(std::filesystem::path folder = {}, const std::vector<std::string>& files = {});
  ~OneWindowPerSession() override;

  // False when another window holds the session; it has been asked to come
  // to the front (and to open the files).
  bool isFirst() const { return lock_ != nullptr || !guarded_; }
  // Why a later start could not hand its files over; empty when it did.
  const std::string& handOverProblem() const { return handOverProblem_; }
  // Called on the message thread when a later start asked for the window,
  // with the files it handed over (none: only to come to the front).
  void onRaiseRequest(Raise raise) { raise_ = std::move(raise); }

  static constexpr int kPollMs = 250;
  // No list of files comes near this; a larger message is refused.
  static constexpr size_t kMaxMessageBytes = 1 << 20;
  // The timer's body, public for tests.
  void poll();

 private:
  void timerCallback() override { poll(); }

  std::filesystem::path request_;
  std::filesystem::path handOvers_;
  bool handOversSafe_ = false;
  std::string handOverProblem_;
  std::unique_ptr<FileLock> lock_;
  bool guarded_ = true;
  std::unique_ptr<FileWatcher> watcher_;
  Raise raise_;
};

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One manager window per user session: two windows on the same bank files
// would each show the other's changes only late. The first start holds a
// lock in the user's runtime folder ($XDG_RUNTIME_DIR, else the manager's
// settings folder); a later start touches the request file beside it and
// ends, and the first window, watching that file, comes to the front.
#include <juce_events/juce_events.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "files/FileLock.h"
#include "files/FileWatcher.h"

namespace corvantide {

class OneWindowPerSession : private juce::Timer {
 public:
  // `folder` empty: the user's runtime folder.
  explicit OneWindowPerSession(std::filesystem::path folder = {});
  ~OneWindowPerSession() override;

  // False when another window holds the session; it has been asked to come
  // to the front.
  bool isFirst() const { return lock_ != nullptr || !guarded_; }
  // Called on the message thread when a later start asked for the window.
  void onRaiseRequest(std::function<void()> raise) { raise_ = std::move(raise); }

  static constexpr int kPollMs = 250;
  // The timer's body, public for tests.
  void poll();

 private:
  void timerCallback() override { poll(); }

  std::filesystem::path request_;
  std::unique_ptr<FileLock> lock_;
  bool guarded_ = true;
  std::unique_ptr<FileWatcher> watcher_;
  std::function<void()> raise_;
};

}  // namespace corvantide

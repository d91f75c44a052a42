// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One copy of the updater at a time, through a named inter-process lock: on
// Windows the named mutex "Corvantide_Updater_Mutex", elsewhere a file of that
// name locked with flock in the user's runtime folder (or the state folder
// where there is none). The lock is held while the object lives, and the
// system lets go of it when the process ends, however it ends.
#include <cstdint>
#include <string>

namespace corvantide {

inline constexpr const char* kUpdaterMutexName = "Corvantide_Updater_Mutex";

class SingleInstance {
 public:
  explicit SingleInstance(const std::string& name = kUpdaterMutexName);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when another process, or another object of this one, holds the
  // lock: the program ends at once, silently. When the lock cannot be made
  // at all (no folder to put it in) the program runs unguarded.
  bool alreadyRunning() const { return alreadyRunning_; }

 private:
  static constexpr std::intptr_t kNoLock = -1;

  bool alreadyRunning_ = false;
  // The mutex's handle on Windows, the locked file elsewhere
  // (native/SingleInstance_*.cpp).
  std::intptr_t lock_ = kNoLock;
};

}  // namespace corvantide

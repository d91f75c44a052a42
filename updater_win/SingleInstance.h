// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One copy of the updater at a time, through a named inter-process lock: on
// Windows the named mutex "Corvantide_Updater_Mutex", elsewhere a file of that
// name locked with flock in the user's runtime folder (or the state folder
// where there is none). The lock is held while the object lives, and the
// system lets go of it when the process ends, however it ends.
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
  bool alreadyRunning_ = false;
#ifdef _WIN32
  void* mutex_ = nullptr;
#else
  int file_ = -1;
#endif
};

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_win/LastError.h"

namespace corvantide {

// One instance for the process, built on first call; C++ makes that construction thread-safe.
LastError& LastError::instance() {
  static LastError lastError;
  return lastError;
}

void LastError::set(std::string text) {
  const std::lock_guard lock(mutex_);
  text_ = std::move(text);
}

// Returns a copy taken under the lock.
std::string LastError::get() const {
  const std::lock_guard lock(mutex_);
  return text_;
}

}  // namespace corvantide

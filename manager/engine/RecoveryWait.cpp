// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/engine/RecoveryWait.h"

#include <chrono>

namespace corvantide {

// Once stopping_ is set it is never cleared, so start() refuses from then on. The notify ends a
// pause at once, and the worker leaves without calling finished.
RecoveryWait::~RecoveryWait() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void RecoveryWait::setSleep(Sleep sleep) {
  std::lock_guard<std::mutex> guard(lock_);
  sleep_ = std::move(sleep);
}

bool RecoveryWait::running() const {
  std::lock_guard<std::mutex> guard(lock_);
  return running_;
}

bool RecoveryWait::pause(const Sleep& sleep) {
  if (sleep) {
    // A custom sleep cannot be interrupted, so stopping is checked only after it returns.
    sleep(kPollMs);
    std::lock_guard<std::mutex> guard(lock_);
    return !stopping_;
  }
  std::unique_lock<std::mutex> guard(lock_);
  // The predicate returns true when stopping_ is set, so the result is negated to give false for
  // stop.
  return !wake_.wait_for(guard, std::chrono::milliseconds(kPollMs), [this] { return stopping_; });
}

bool RecoveryWait::start(std::function<bool()> answered, std::function<void()> timedOut,
                         std::function<void()> finished) {
  Sleep sleep;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (running_ || stopping_) return false;
    running_ = true;
    // The sleep is copied under the lock, so a later setSleep does not change a worker already
    // running.
    sleep = sleep_;
  }
  // A finished worker has left the lock behind for good: joining it cannot wait on us.
  if (worker_.joinable()) worker_.join();
  worker_ = std::thread([this, sleep, answered = std::move(answered), timedOut = std::move(timedOut),
                         finished = std::move(finished)] {
    bool stopped = false;
    // Time is counted in polls, not clock time: 300 pauses of 100 ms reach the 30000 ms limit.
    // answered is checked before each pause.
    for (int waited = 0; !answered(); waited += kPollMs) {
      if (waited >= kLimitMs) {
        timedOut();
        break;
      }
      if (!pause(sleep)) {
        stopped = true;
        break;
      }
    }
    // finished also runs after timedOut; only a stop skips it.
    if (!stopped) finished();
    std::lock_guard<std::mutex> guard(lock_);
    // running_ is cleared last, after the callbacks, so start() cannot begin a second worker while
    // this one is still calling them.
    running_ = false;
  });
  return true;
}

}  // namespace corvantide

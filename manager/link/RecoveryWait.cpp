/*
 * Runs the post-cancel wait on at most one worker thread: start claims the running flag under the
 * lock, joins any earlier worker that has finished, then launches a new one that polls and clears
 * the flag last.
 */
#include "manager/link/RecoveryWait.h"

#include <chrono>

namespace corvantide {

RecoveryWait::RecoveryWait()
    : sleep_([](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }) {}

RecoveryWait::~RecoveryWait() {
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

bool RecoveryWait::start(std::function<bool()> answered, std::function<void()> timedOut,
                         std::function<void()> finished) {
  Sleep sleep;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (running_) return false;
    running_ = true;
    // The sleep is copied under the lock, so a setSleep during a wait only changes the next one.
    sleep = sleep_;
  }
  // A finished worker has left the lock behind for good: joining it cannot wait on us.
  if (worker_.joinable()) worker_.join();
  worker_ = std::thread([this, sleep, answered = std::move(answered), timedOut = std::move(timedOut),
                         finished = std::move(finished)] {
    for (int waited = 0; !answered(); waited += kPollMs) {
      // Without an answer this means 301 checks and 300 sleeps of 100 ms before timedOut runs.
      if (waited >= kLimitMs) {
        timedOut();
        break;
      }
      sleep(kPollMs);
    }
    finished();
    std::lock_guard<std::mutex> guard(lock_);
    // Cleared only after finished has run, so a start called from inside finished returns false.
    running_ = false;
  });
  return true;
}

}  // namespace corvantide

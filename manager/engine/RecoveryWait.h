// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// After a cancel, the unit needs time to leave its silent transfer mode. A
// worker polls every 100 ms until the unit has answered, for at most 30 s.
// Shutting down stops the worker at once: the wait ends without running its
// callbacks, since whatever they would tell is going away.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace corvantide {

class RecoveryWait {
 public:
  static constexpr int kPollMs = 100;
  static constexpr int kLimitMs = 30000;
  using Sleep = std::function<void(int ms)>;

  RecoveryWait() = default;
  // Stops a running worker and waits for it, which is at once.
  ~RecoveryWait();
  RecoveryWait(const RecoveryWait&) = delete;
  RecoveryWait& operator=(const RecoveryWait&) = delete;

  // The pause between polls (tests make it short; time is counted in polls).
  // By default a wait that the destructor cuts short.
  void setSleep(Sleep sleep);
  // Starts the worker unless it runs. On the worker: polls `answered`; after
  // 30 s without an answer runs `timedOut`; in both cases then `finished`.
  // False when it was running already.
  bool start(std::function<bool()> answered, std::function<void()> timedOut, std::function<void()> finished);
  bool running() const;

 private:
  // Pauses between two polls; false when the worker is to stop.
  bool pause(const Sleep& sleep);

  mutable std::mutex lock_;
  std::condition_variable wake_;
  bool running_ = false;
  bool stopping_ = false;
  Sleep sleep_;
  std::thread worker_;
};

}  // namespace corvantide

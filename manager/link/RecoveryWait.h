#pragma once
// After a cancel, the unit needs time to leave its silent transfer mode. A
// worker polls every 100 ms until the unit has answered, for at most 30 s.
#include <functional>
#include <mutex>
#include <thread>

namespace corvantide {

class RecoveryWait {
 public:
  static constexpr int kPollMs = 100;
  static constexpr int kLimitMs = 30000;
  using Sleep = std::function<void(int ms)>;

  RecoveryWait();
  ~RecoveryWait();
  RecoveryWait(const RecoveryWait&) = delete;
  RecoveryWait& operator=(const RecoveryWait&) = delete;

  // The pause between polls (tests make it short; time is counted in polls).
  void setSleep(Sleep sleep);
  // Starts the worker unless it runs. On the worker: polls `answered`; after
  // 30 s without an answer runs `timedOut`; in both cases then `finished`.
  // False when it was running already.
  bool start(std::function<bool()> answered, std::function<void()> timedOut, std::function<void()> finished);
  bool running() const;

 private:
  mutable std::mutex lock_;
  bool running_ = false;
  Sleep sleep_;
  std::thread worker_;
};

}  // namespace corvantide

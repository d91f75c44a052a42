#include "updater_mac/MainThreadQueue.h"

namespace corvantide {

void MainThreadQueue::post(Call call) {
  {
    const std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }
  posted_.notify_all();
}

int MainThreadQueue::drain() {
  int ran = 0;
  for (;;) {
    Call call;
    {
      const std::lock_guard lock(mutex_);
      if (calls_.empty()) return ran;
      call = std::move(calls_.front());
      calls_.pop_front();
    }
    // Run without the lock: a call may show a modal alert, and the worker
    // keeps posting meanwhile.
    call();
    ++ran;
  }
}

bool MainThreadQueue::waitForCall(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return posted_.wait_for(lock, timeout, [this] { return !calls_.empty(); });
}

}  // namespace corvantide

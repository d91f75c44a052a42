#include "updater_mac/MainThreadQueue.h"

namespace corvantide {

void MainThreadQueue::post(Call call) {
  {
    const std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(call));
  }
  m_posted.notify_all();
}

int MainThreadQueue::drain() {
  int ran = 0;
  for (;;) {
    Call call;
    {
      const std::lock_guard lock(m_mutex);
      if (m_calls.empty()) return ran;
      call = std::move(m_calls.front());
      m_calls.pop_front();
    }
    // Run without the lock: a call may show a modal alert, and the worker
    // keeps posting meanwhile.
    call();
    ++ran;
  }
}

bool MainThreadQueue::waitForCall(std::chrono::milliseconds timeout) {
  std::unique_lock lock(m_mutex);
  return m_posted.wait_for(lock, timeout, [this] { return !m_calls.empty(); });
}

}  // namespace corvantide

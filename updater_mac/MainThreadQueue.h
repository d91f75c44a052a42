#pragma once
// The main thread's queue of calls: other threads post calls without waiting
// for them, and the main thread runs them in the order they were posted when
// it drains the queue (from its event loop, a timer, or a terminal's loop).
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace corvantide {

class MainThreadQueue {
 public:
  using Call = std::function<void()>;

  // From any thread; never blocks on the main thread.
  void post(Call call);

  // On the main thread: runs the calls posted so far, and those they post in
  // turn. Returns how many ran.
  int drain();

  // Waits until a call is pending or the time is up; true when one is.
  bool waitForCall(std::chrono::milliseconds timeout);

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<Call> calls_;
};

}  // namespace corvantide

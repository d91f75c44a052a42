// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The road from an update worker to its window's thread, which both updater
// windows use. Views are called on the window's thread only: the worker
// posts its calls here without waiting, and the window's thread runs them in
// the order they were posted when it drains the queue.
//
// A window is woken after every post through the wake-up function it gives
// (a JUCE window triggers an AsyncUpdater whose handler drains), so it needs
// no polling timer; a terminal or a test drains in its own loop instead.
//
// When the window closes, so does the queue: what is pending is dropped,
// later posts are refused, every thread waiting for an answer goes on, and
// completions guarded by the queue do nothing. The window's thread is the
// one that makes the queue.
#include <chrono>
#include <functional>
#include <memory>
#include <utility>

namespace corvantide {

class MainThreadQueue {
 public:
  using Call = std::function<void()>;
  // Called when the window's thread has done what was asked of it.
  using Done = std::function<void()>;

  explicit MainThreadQueue(std::function<void()> wakeUp = {});
  // Closes the queue.
  ~MainThreadQueue();
  MainThreadQueue(const MainThreadQueue&) = delete;
  MainThreadQueue& operator=(const MainThreadQueue&) = delete;

  // From any thread; never waits for the window's thread. Runs the wake-up
  // function on the posting thread, after the call is queued.
  void post(Call call);

  // Posts call, which is handed the function that says it is done (a box's
  // completion calls it when the box closes), and waits for that or for the
  // queue to close. On the window's thread it only posts: that thread cannot
  // wait for itself.
  void postAndWait(std::function<void(Done done)> call);

  // On the window's thread: runs the calls posted so far, and those they
  // post in turn, until none is left or the queue closes. Returns how many
  // ran.
  int drain();

  // Waits until a call is pending or the time is up; true when one is.
  bool waitForCall(std::chrono::milliseconds timeout);

  // The window's thread's own loop, for a terminal or a test: runs calls as
  // they come while busy() holds, then those left once it no longer does.
  void runWhile(const std::function<bool()>& busy);

  void close();
  bool closed() const;
  bool onWindowThread() const;

  // A completion for the window's thread that runs f while the queue is
  // open and does nothing once it has closed, even after the queue is gone.
  template <class F>
  auto guard(F f) const {
    return [state = std::weak_ptr<State>(state_), f = std::move(f)](auto&&... args) mutable {
      const std::shared_ptr<State> alive = state.lock();
      if (alive && !isClosed(*alive)) f(std::forward<decltype(args)>(args)...);
    };
  }

 private:
  struct State;
  static bool isClosed(State& state);

  std::shared_ptr<State> state_;
};

}  // namespace corvantide

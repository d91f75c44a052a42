// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/MainThreadQueue.h"

#include <condition_variable>
#include <deque>
#include <thread>

#include "base/ThreadSafety.h"

namespace corvantide {

// Shared with the guards and the waiters, which may outlive the queue.
struct MainThreadQueue::State {
  Mutex mutex;
  std::condition_variable changed;
  std::deque<Call> calls GUARDED_BY(mutex);
  bool closed GUARDED_BY(mutex) = false;
  std::function<void()> wakeUp;
  std::thread::id windowThread = std::this_thread::get_id();
};

MainThreadQueue::MainThreadQueue(std::function<void()> wakeUp) : state_(std::make_shared<State>()) {
  state_->wakeUp = std::move(wakeUp);
}

MainThreadQueue::~MainThreadQueue() {
  close();
}

bool MainThreadQueue::isClosed(State& state) {
  const MutexLock lock(state.mutex);
  return state.closed;
}

bool MainThreadQueue::closed() const {
  return isClosed(*state_);
}

bool MainThreadQueue::onWindowThread() const {
  return std::this_thread::get_id() == state_->windowThread;
}

void MainThreadQueue::close() {
  {
    const MutexLock lock(state_->mutex);
    state_->closed = true;
    state_->calls.clear();
  }
  state_->changed.notify_all();
}

void MainThreadQueue::post(Call call) {
  {
    const MutexLock lock(state_->mutex);
    if (state_->closed) return;
    state_->calls.push_back(std::move(call));
  }
  state_->changed.notify_all();
  // Set once, before any worker exists, so it is read without the lock.
  if (state_->wakeUp) state_->wakeUp();
}

void MainThreadQueue::postAndWait(std::function<void(Done done)> call) {
  if (onWindowThread()) {
    post([call = std::move(call)] { call([] {}); });
    return;
  }
  // The flag lives as long as the last of the waiter and the done function,
  // which a box may keep after the waiter has gone on.
  auto answered = std::make_shared<bool>(false);
  Done done = [state = state_, answered] {
    {
      const MutexLock lock(state->mutex);
      *answered = true;
    }
    state->changed.notify_all();
  };
  post([call = std::move(call), done = std::move(done)] { call(done); });
  MutexLock lock(state_->mutex);
  while (!*answered && !state_->closed) state_->changed.wait(lock.native());
}

int MainThreadQueue::drain() {
  int ran = 0;
  for (;;) {
    Call call;
    {
      const MutexLock lock(state_->mutex);
      if (state_->closed || state_->calls.empty()) return ran;
      call = std::move(state_->calls.front());
      state_->calls.pop_front();
    }
    // Run without the lock: the worker keeps posting meanwhile.
    call();
    ++ran;
  }
}

bool MainThreadQueue::waitForCall(std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  MutexLock lock(state_->mutex);
  while (state_->calls.empty() && !state_->closed)
    if (state_->changed.wait_until(lock.native(), until) == std::cv_status::timeout) break;
  return !state_->calls.empty();
}

void MainThreadQueue::runWhile(const std::function<bool()>& busy) {
  for (;;) {
    // Asked before draining: a worker posts its last call before it ends.
    const bool stillBusy = busy();
    drain();
    if (!stillBusy) return;
    waitForCall(std::chrono::milliseconds(50));
  }
}

}  // namespace corvantide

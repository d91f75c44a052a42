// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finds where the message thread stalls. A watcher thread posts a call to
// the message thread every 5 ms; a call still waiting after 30 ms means the
// thread is busy with one callback (or a pile of them), or was not given a
// processor (a loaded machine), so the watcher stops the thread for an
// instant (a signal) and records its call stack, again every 10 ms until
// the call has run. Each stall keeps its length, the message thread's own
// processor time during it (which tells work from waiting for a
// processor), when it began and its first stack; report() names the worst,
// with their functions and source lines.
//
//   StallTracer tracer;        // on the message thread
//   tracer.start();
//   ... run the message loop ...
//   tracer.stop();
//   tracer.report(stdout, 3);
//
// One tracer at a time per process (the signal handler is shared).
#include <pthread.h>
#include <time.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace corvantide::bench {

class StallTracer {
 public:
  static constexpr int kThresholdMs = 30;
  static constexpr int kPostEveryMs = 5;
  static constexpr int kSampleEveryMs = 10;
  static constexpr int kFrames = 48;

  struct Stack {
    std::array<void*, kFrames> frames{};
    int depth = 0;
  };
  struct Stall {
    double ms = 0;      // from the post to the call
    double busyMs = 0;  // the message thread's processor time meanwhile
    double atMs = 0;    // when the post was made, from start()
    Stack first;        // taken once the call had waited 30 ms
    int samples = 0;
  };

  // Call on the message thread (the one it watches).
  StallTracer();
  ~StallTracer();
  StallTracer(const StallTracer&) = delete;
  StallTracer& operator=(const StallTracer&) = delete;

  void start();
  void stop();
  // Every stall over 30 ms since start(), in the order they happened.
  const std::vector<Stall>& stalls() const { return stalls_; }
  double longestMs() const;
  // The most processor time the message thread spent within one stall.
  double longestBusyMs() const;
  // The `count` longest of `stalls` with their stacks.
  static void reportWorst(std::FILE* out, std::vector<Stall> stalls, int count);

 private:
  void watch();
  bool sample(Stack& stack);

  using Clock = std::chrono::steady_clock;
  pthread_t messageThread_;
  clockid_t messageThreadClock_{};
  std::atomic<bool> running_{false};
  std::thread watcher_;
  Clock::time_point started_;
  std::vector<Stall> stalls_;
};

}  // namespace corvantide::bench

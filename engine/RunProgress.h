// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress of a whole run across its components: bytes written of all
// bytes, and an estimate of the time left from the pace of the data so far.
// It follows the per-component percentages the job reports; pauses in which
// no data moves (the wait after a controller-variant note) do not slow the
// estimate down.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace corvantide {

class RunProgress {
 public:
  using Clock = std::function<std::chrono::milliseconds()>;
  static std::chrono::milliseconds SteadyNow();

  RunProgress() = default;
  RunProgress(std::vector<int64_t> componentSizes, Clock clock);

  // A component's progress report: index from 0, percent 0..100.
  void update(int index, int percent);
  // No data moves from now until the next report with more bytes.
  void pause();

  int64_t bytesDone() const { return done_; }
  int64_t totalBytes() const { return total_; }
  // Whole seconds left; none until a second of writing gives a pace.
  std::optional<long> secondsLeft() const;
  // "120.0 kB of 301.0 kB".
  std::string bytesText() const;
  // With the time left once it can be told, while bytes are left:
  // "120.0 kB of 301.0 kB, about 12 s left".
  std::string text() const;

 private:
  std::vector<int64_t> starts_;  // bytes before each component
  std::vector<int64_t> sizes_;
  int64_t total_ = 0;
  int64_t done_ = 0;
  Clock clock_;
  // Time spent writing, and when the current stretch of writing began.
  std::chrono::milliseconds writing_{0};
  std::optional<std::chrono::milliseconds> since_;
  int64_t doneAtStart_ = 0;  // bytes when the first stretch began
};

// "300 bytes", "120.0 kB", "84.1 MB" (powers of 1000).
std::string ShortByteCount(int64_t bytes);
// "about 12 s left", "about 3 min left", "about 1 h 5 min left".
std::string TimeLeftText(long seconds);

}  // namespace corvantide

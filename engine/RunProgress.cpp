// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/RunProgress.h"

#include <algorithm>
#include <cstdio>

namespace corvantide {

std::chrono::milliseconds RunProgress::SteadyNow() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

// Each component's start is the sum of the sizes before it: sizes 100000 and 200000 give starts 0
// and 100000 and a total of 300000.
RunProgress::RunProgress(std::vector<int64_t> componentSizes, Clock clock)
    : sizes_(std::move(componentSizes)), clock_(std::move(clock)) {
  for (const int64_t size : sizes_) {
    starts_.push_back(total_);
    total_ += size;
  }
}

void RunProgress::update(int index, int percent) {
  if (index < 0 || static_cast<size_t>(index) >= sizes_.size()) return;
  const size_t i = static_cast<size_t>(index);
  // The percent is clamped to 0..100 and scaled within the component: 50 percent of the second
  // component above gives 100000 + 100000 = 200000 bytes.
  const int64_t done = starts_[i] + sizes_[i] * std::clamp(percent, 0, 100) / 100;
  // A report that adds no bytes leaves the clock alone. It can only raise the count to its
  // component's start, as a new component's first 0 percent does.
  if (done <= done_) {
    done_ = std::max(done_, starts_[i]);
    return;
  }
  const std::chrono::milliseconds now = clock_();
  // The time since the last advancing report counts as writing. After pause() nothing is added
  // here, so the paused time is left out and a new stretch starts now.
  if (since_) {
    writing_ += now - *since_;
  } else if (writing_.count() == 0) {
    // The first data: the pace counts from here, without the bytes of this
    // first report, whose writing began before anything was known.
    doneAtStart_ = done;
  }
  since_ = now;
  done_ = done;
}

void RunProgress::pause() {
  if (!since_) return;
  writing_ += clock_() - *since_;
  since_.reset();
}

std::optional<long> RunProgress::secondsLeft() const {
  const std::chrono::milliseconds writing =
      writing_ + (since_ ? clock_() - *since_ : std::chrono::milliseconds(0));
  const int64_t written = done_ - doneAtStart_;
  // There is no estimate until at least one second of writing and some bytes beyond the first
  // report.
  if (writing < std::chrono::seconds(1) || written <= 0) return std::nullopt;
  const double perMs = static_cast<double>(written) / static_cast<double>(writing.count());
  // The pace gives the rest: 60000 bytes in 5000 ms is 12 per ms, so 240000 bytes left take 20000
  // ms. That is 20 s, rounded to the nearest second by adding 0.5.
  return static_cast<long>(static_cast<double>(total_ - done_) / perMs / 1000.0 + 0.5);
}

std::string RunProgress::bytesText() const {
  return ShortByteCount(done_) + " of " + ShortByteCount(total_);
}

std::string RunProgress::text() const {
  const std::string text = bytesText();
  // Once every byte is done, no time left is shown.
  if (done_ >= total_) return text;
  const std::optional<long> left = secondsLeft();
  return left ? text + ", " + TimeLeftText(*left) : text;
}

std::string ShortByteCount(int64_t bytes) {
  if (bytes < 1000) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  char text[32];
  const double value = static_cast<double>(bytes);
  if (bytes < 1000000) {
    std::snprintf(text, sizeof text, "%.1f kB", value / 1e3);
  } else if (bytes < 1000000000) {
    std::snprintf(text, sizeof text, "%.1f MB", value / 1e6);
  } else {
    std::snprintf(text, sizeof text, "%.2f GB", value / 1e9);
  }
  return text;
}

std::string TimeLeftText(long seconds) {
  // Below a minute the seconds are shown, never fewer than 1: 0 reads "about 1 s left".
  if (seconds < 60) return "about " + std::to_string(std::max(1L, seconds)) + " s left";
  // Minutes round to the nearest: 89 s gives 1 min and 90 s gives 2; 3900 s gives 65 min, shown as
  // "about 1 h 5 min left".
  const long minutes = (seconds + 30) / 60;
  if (minutes < 60) return "about " + std::to_string(minutes) + " min left";
  return "about " + std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min left";
}

}  // namespace corvantide

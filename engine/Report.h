// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Formats the engine's reports and hands them to the sink. The Windows build
// puts the local time in front of every text but a progress value; the macOS
// build puts it in front of none.
#include <ctime>
#include <functional>

#include "base/PrintfFormat.h"
#include "engine/MessageSink.h"
#include "engine/UpdateEngine.h"

namespace corvantide {

// Seconds since the epoch. Jobs take one so that tests can set the time.
using JobClock = std::function<std::time_t()>;
std::time_t SystemClock();

// Reports are cut to this size, terminator included.
inline constexpr int kMaxReportSize = 1024;
// "YYYY/MM/DD hh:mm:ss " — 20 characters, the trailing blank included.
inline constexpr int kTimestampSize = 20;

class Reporter {
 public:
  Reporter(const MessageSink& sink, EngineProfile profile, const JobClock& clock)
      : sink_(sink), profile_(profile), clock_(clock) {}

  // Does nothing when there is no sink or the type is below 1. The sink and
  // clock must outlive the reporter.
  void Report(int type, const char* format, ...) const CORVANTIDE_PRINTF_FORMAT(3, 4);

  std::time_t now() const { return clock_(); }

 private:
  const MessageSink& sink_;
  EngineProfile profile_;
  const JobClock& clock_;
};

}  // namespace corvantide

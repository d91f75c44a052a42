// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Report.h"

#include <cstdarg>
#include <cstdio>

namespace corvantide {

std::time_t SystemClock() {
  return std::time(nullptr);
}

void Reporter::Report(int type, const char* format, ...) const {
  // Zero and negative types are dropped before any text is built.
  if (!sink_ || type < 1) return;
  char text[kMaxReportSize];
  int used = 0;
  // Only the Windows profile stamps, and never a progress value, so the percent text reaches the
  // sink bare.
  if (type != MSG_PROGRESS && profile_ == EngineProfile::Windows) {
    const std::time_t seconds = clock_();
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    // For four-digit years the prefix fills kTimestampSize characters, and the message is written
    // right after it.
    used = std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d ", local.tm_year + 1900,
                         local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    // A year beyond four digits would widen the prefix; the text stays within bounds regardless.
    if (used < 0 || used >= kMaxReportSize) used = 0;
  }
  va_list args;
  va_start(args, format);
  // vsnprintf cuts the message to the space left after the prefix and always terminates it.
  std::vsnprintf(text + used, sizeof text - static_cast<size_t>(used), format, args);
  va_end(args);
  sink_(type, text);
}

}  // namespace corvantide

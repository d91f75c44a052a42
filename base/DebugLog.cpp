// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/DebugLog.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>

namespace corvantide {
namespace {

struct LogState {
  std::mutex lock;
  juce::File folder = defaultDebugLogFolder();
  std::unique_ptr<juce::FileLogger> logger;
};

LogState& logState() {
  static LogState state;
  return state;
}

}  // namespace

juce::File defaultDebugLogFolder() {
#if JUCE_WINDOWS
  return juce::File("c:/corvantide");
#else
  return juce::File::getSpecialLocation(juce::File::userHomeDirectory)
      .getChildFile(".local/state/corvantide/debug");
#endif
}

void setDebugLogFolder(const juce::File& folder) {
  auto& state = logState();
  std::lock_guard<std::mutex> guard(state.lock);
  state.folder = folder;
  state.logger.reset();
}

void DebugLog(const char* format, ...) {
  auto& state = logState();
  std::lock_guard<std::mutex> guard(state.lock);
  if (!state.folder.isDirectory()) return;

  char line[2048];
  va_list args;
  va_start(args, format);
  const int written = std::vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  if (written < 0) return;

  size_t kept = 0;
  for (const char* p = line; *p != 0; ++p)
    if (*p != '\n' && *p != '\r') line[kept++] = *p;

  if (state.logger == nullptr)
    state.logger = std::make_unique<juce::FileLogger>(state.folder.getChildFile("synth.log"), "welcome");
  // The bytes go to the file as they are (some lines carry code-page bytes),
  // so the text is not re-encoded on its way into the logger.
  state.logger->logMessage(juce::String(juce::CharPointer_UTF8(line), juce::CharPointer_UTF8(line + kept)));
}

}  // namespace corvantide

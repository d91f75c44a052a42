// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's status line: one line of text, black, in 0xFFB69234,
// that clears itself 6000 ms after the last text was set. While a text
// shows, a 500 ms timer looks at the clock (an empty line keeps no timer);
// tests drive tick() with a clock of their own.
//
// Message thread only; the window's showStatusMessage brings texts from
// other threads here.
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>

namespace corvantide {

class AutoResetLabel : public juce::Label, private juce::Timer {
 public:
  static constexpr uint32_t kBackground = 0xFF000000;
  static constexpr uint32_t kTextColour = 0xFFB69234;
  static constexpr int kClearAfterMs = 6000;
  static constexpr int kCheckPeriodMs = 500;

  using Clock = std::function<int64_t()>;  // milliseconds

  // The real clock by default.
  explicit AutoResetLabel(Clock clock = {});
  ~AutoResetLabel() override;

  void showStatusMessage(const juce::String& text);
  // One look at the clock: clears the text 6000 ms after the last one.
  void tick();

 private:
  void timerCallback() override { tick(); }

  Clock clock_;
  int64_t setAtMs_ = 0;
};

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/AutoResetLabel.h"

#include "manager/gui/looks/SharedFont.h"

namespace corvantide {

AutoResetLabel::AutoResetLabel(Clock clock) : juce::Label("status") {
  // An empty Clock falls back to JUCE's high-resolution millisecond counter, so a test can pass
  // its own clock and call tick() itself.
  clock_ = clock ? std::move(clock)
                 : [] { return static_cast<int64_t>(juce::Time::getMillisecondCounterHiRes()); };
  setColour(juce::Label::backgroundColourId, juce::Colour(kBackground));
  setColour(juce::Label::textColourId, juce::Colour(kTextColour));
  setFont(SharedFont::font(16.0f));
  setJustificationType(juce::Justification::centredLeft);
  setBorderSize({0, 10, 0, 10});
}

AutoResetLabel::~AutoResetLabel() {
  stopTimer();
}

void AutoResetLabel::showStatusMessage(const juce::String& text) {
  // Each new text, even a repeated one, restarts the 6000 ms count. A running timer is left alone
  // rather than restarted, so the clear lands up to 500 ms after the 6000 ms.
  setAtMs_ = clock_();
  setText(text, juce::dontSendNotification);
  if (text.isEmpty())
    stopTimer();
  else if (!isTimerRunning())
    startTimer(kCheckPeriodMs);
}

void AutoResetLabel::tick() {
  // Text emptied through Label::setText, bypassing showStatusMessage, makes the timer stop itself
  // here.
  if (getText().isEmpty()) {
    stopTimer();
  } else if (clock_() - setAtMs_ >= kClearAfterMs) {
    setText({}, juce::dontSendNotification);
    stopTimer();
  }
}

}  // namespace corvantide

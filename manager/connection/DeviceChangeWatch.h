// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Notices that the system's MIDI devices changed and, 500 ms later, lets the
// connection check whether its unit is still there. Where the ports announce
// their changes (the ALSA sequencer's announce port, the simulated units'
// cables) the watch only listens, and its timer runs only while a check is
// due. Where they do not, it compares the port lists on a timer. Windows
// also announces device changes to a hidden window (DeviceChangeWindow).
#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "manager/connection/DeviceChangeWindow.h"
#include "manager/connection/MidiPorts.h"

namespace corvantide {

class DeviceChangeWatch : private juce::Timer {
 public:
  static constexpr int kPollMs = 500;
  static constexpr int kCheckDelayMs = 500;

  // check runs on the message thread 500 ms after a change was noticed.
  DeviceChangeWatch(MidiPortProvider& ports, std::function<void()> check);
  ~DeviceChangeWatch() override;

  // On the message thread: listens to the ports' announcements, or polls
  // with JUCE's timer, and on Windows opens the hidden window that hears the
  // system's announcements.
  void start();
  // Whether the port lists are compared on the timer (no announcements).
  bool polls() const { return !announced_; }
  // The timer's body: time passed since the last call.
  void tick(int elapsedMs);
  // The system announced that its devices changed: check in 500 ms.
  void devicesChanged();

 private:
  void timerCallback() override;
  std::vector<std::string> snapshot();

  MidiPortProvider& ports_;
  std::function<void()> check_;
  std::vector<std::string> devices_;
  int sincePollMs_ = 0;
  int checkInMs_ = -1;  // -1: no check pending
  juce::uint32 lastTick_ = 0;
  bool announced_ = false;
  std::unique_ptr<DeviceChangeWindow> window_;
};

}  // namespace corvantide

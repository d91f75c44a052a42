// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Notices that the system's MIDI devices changed and, 500 ms later, lets the
// connection check whether its unit is still there. Windows announces device
// changes to a hidden window (DeviceChangeWindow); Linux has no such
// broadcast for MIDI. Everywhere the watch also compares the port lists on a
// timer, which is how the simulated units' ports, announced by no system,
// are seen to go.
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

  // On the message thread: polls with JUCE's timer and, on Windows, opens
  // the hidden window that hears the system's announcements.
  void start();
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
  std::unique_ptr<DeviceChangeWindow> window_;
};

}  // namespace corvantide

#pragma once
// Notices that the system's MIDI devices changed and, 500 ms later, lets the
// connection check whether its unit is still there. On Linux there is no
// device-change broadcast for MIDI, so the watch compares the port lists on
// a timer.
#include <juce_events/juce_events.h>

#include <functional>
#include <string>
#include <vector>

#include "manager/link/MidiPorts.h"

namespace corvantide {

class DeviceChangeWatch : private juce::Timer {
 public:
  static constexpr int kPollMs = 500;
  static constexpr int kCheckDelayMs = 500;

  // check runs on the message thread 500 ms after a change was noticed.
  DeviceChangeWatch(MidiPortProvider& ports, std::function<void()> check);
  ~DeviceChangeWatch() override;

  // Polls with JUCE's timer on the message thread.
  void start();
  // The timer's body: time passed since the last call.
  void tick(int elapsedMs);

 private:
  void timerCallback() override;
  std::vector<std::string> snapshot();

  MidiPortProvider& ports_;
  std::function<void()> check_;
  std::vector<std::string> devices_;
  int sincePollMs_ = 0;
  int checkInMs_ = -1;  // -1: no check pending
  juce::uint32 lastTick_ = 0;
};

}  // namespace corvantide

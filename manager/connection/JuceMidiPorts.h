// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The operating system's MIDI inputs and outputs, as JUCE lists them, and
// the system's announcements that they changed where it makes them.
#include "manager/connection/MidiPorts.h"
#include "manager/connection/PortAnnouncements.h"

namespace corvantide {

class JuceMidiPorts : public MidiPortProvider {
 public:
  JuceMidiPorts();
  std::vector<std::string> inputNames() override;
  std::vector<std::string> outputNames() override;
  std::unique_ptr<MidiInputPort> openInput(int index, InputCallback callback) override;
  std::unique_ptr<MidiOutputPort> openOutput(int index) override;
  bool announceChanges(std::function<void()> changed) override;

 private:
  std::unique_ptr<PortAnnouncements> announcements_;
};

}  // namespace corvantide

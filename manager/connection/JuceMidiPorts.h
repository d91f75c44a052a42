// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The operating system's MIDI inputs and outputs, as JUCE lists them.
#include "manager/connection/MidiPorts.h"

namespace corvantide {

class JuceMidiPorts : public MidiPortProvider {
 public:
  JuceMidiPorts();
  std::vector<std::string> inputNames() override;
  std::vector<std::string> outputNames() override;
  std::unique_ptr<MidiInputPort> openInput(int index, InputCallback callback) override;
  std::unique_ptr<MidiOutputPort> openOutput(int index) override;
};

}  // namespace corvantide

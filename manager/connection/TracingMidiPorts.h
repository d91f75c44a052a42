// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A port provider that records every system-exclusive message sent or
// received on the ports it opens, and their opening and closing, into a wire
// trace. Wraps one provider ("juce" for the system's ports, "virtual" for the
// simulated instrument's) and is installed only when a trace is asked for.
#include <string>

#include "manager/connection/MidiPorts.h"
#include "trace/WireTrace.h"

namespace corvantide {

class TracingMidiPorts : public MidiPortProvider {
 public:
  // inner and trace must outlive this provider and every port it opened.
  TracingMidiPorts(MidiPortProvider& inner, WireTrace& trace, std::string kind);

  std::vector<std::string> inputNames() override { return inner_.inputNames(); }
  std::vector<std::string> outputNames() override { return inner_.outputNames(); }
  std::unique_ptr<MidiInputPort> openInput(int index, InputCallback callback) override;
  std::unique_ptr<MidiOutputPort> openOutput(int index) override;
  bool announceChanges(std::function<void()> changed) override {
    return inner_.announceChanges(std::move(changed));
  }

 private:
  MidiPortProvider& inner_;
  WireTrace& trace_;
  std::string kind_;
};

}  // namespace corvantide

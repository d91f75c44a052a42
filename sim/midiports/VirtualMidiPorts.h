// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Virtual MIDI ports into simulated instruments: each unit shows up as one
// input and one output named after its edition ("CORVANTIDE GRANDE
// (virtual)"), and frames travel through the unit's modelled cable.
#include <atomic>
#include <memory>
#include <vector>

#include "manager/connection/MidiPorts.h"
#include "sim/midi/VirtualUnit.h"

namespace corvantide::sim {

class VirtualMidiPorts : public MidiPortProvider {
 public:
  // The units must outlive the provider and every port it opened.
  explicit VirtualMidiPorts(std::vector<VirtualUnit*> units);

  std::vector<std::string> inputNames() override;
  std::vector<std::string> outputNames() override;
  std::unique_ptr<MidiInputPort> openInput(int index, InputCallback callback) override;
  std::unique_ptr<MidiOutputPort> openOutput(int index) override;
  // The lists change only through setPlugged, which announces it.
  bool announceChanges(std::function<void()> changed) override;

  // Pulling the cable: the unit leaves the port lists and its open ports go
  // quiet, as a real port of a vanished device does. On the message thread,
  // where the change is announced.
  void setPlugged(size_t unit, bool plugged);

 private:
  std::vector<size_t> pluggedUnits() const;

  std::vector<VirtualUnit*> units_;
  std::unique_ptr<std::atomic<bool>[]> plugged_;
  std::function<void()> changed_;
};

}  // namespace corvantide::sim

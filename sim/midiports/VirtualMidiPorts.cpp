// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/midiports/VirtualMidiPorts.h"

namespace corvantide::sim {
namespace {

// Forwards only while its unit's plugged flag is set. The flag is read per message, so pulling the
// cable silences an open port without closing it.
class VirtualInput : public MidiInputPort {
 public:
  VirtualInput(VirtualUnit& unit, const std::atomic<bool>& plugged, MidiPortProvider::InputCallback callback)
      : unit_(unit), plugged_(plugged), callback_(std::move(callback)) {}
  // Clearing the input first means the unit cannot call into a destroyed port or its callback.
  ~VirtualInput() override { stop(); }

  std::string name() const override { return unit_.portName(); }
  void start() override {
    // The lambda captures this. It is installed only on start, and the destructor removes it
    // through stop.
    unit_.setHostInput([this](const uint8_t* message, size_t size) {
      if (plugged_.load()) callback_(message, size);
    });
  }
  // The unit holds its delivery lock while it calls the input, so this
  // returns only once no callback runs.
  void stop() override { unit_.setHostInput(nullptr); }

 private:
  VirtualUnit& unit_;
  // Refers to an element of the provider's plugged_ array, so the port depends on the provider
  // staying alive.
  const std::atomic<bool>& plugged_;
  MidiPortProvider::InputCallback callback_;
};

class VirtualOutput : public MidiOutputPort {
 public:
  VirtualOutput(VirtualUnit& unit, const std::atomic<bool>& plugged) : unit_(unit), plugged_(plugged) {}
  std::string name() const override { return unit_.portName(); }
  void sendSysEx(const uint8_t* frame, size_t size) override {
    // While unplugged, frames are dropped without any error.
    if (plugged_.load()) unit_.sendFromHost(frame, size);
  }

 private:
  VirtualUnit& unit_;
  const std::atomic<bool>& plugged_;
};

}  // namespace

VirtualMidiPorts::VirtualMidiPorts(std::vector<VirtualUnit*> units)
    : units_(std::move(units)), plugged_(std::make_unique<std::atomic<bool>[]>(units_.size())) {
  // One flag per unit, with the same index as units_. Every unit starts plugged in.
  for (size_t i = 0; i < units_.size(); ++i) plugged_[i] = true;
}

// Returns unit indices in ascending order. A port index counts only plugged units: with units 0,
// 1, 2 and unit 1 unplugged the list is [0, 2], and port index 1 opens unit 2.
std::vector<size_t> VirtualMidiPorts::pluggedUnits() const {
  std::vector<size_t> plugged;
  for (size_t i = 0; i < units_.size(); ++i)
    if (plugged_[i].load()) plugged.push_back(i);
  return plugged;
}

std::vector<std::string> VirtualMidiPorts::inputNames() {
  std::vector<std::string> names;
  for (size_t i : pluggedUnits()) names.push_back(units_[i]->portName());
  return names;
}

std::vector<std::string> VirtualMidiPorts::outputNames() {
  // The same list, so input i and output i are always the same unit.
  return inputNames();
}

std::unique_ptr<MidiInputPort> VirtualMidiPorts::openInput(int index, InputCallback callback) {
  const auto plugged = pluggedUnits();
  // The index is checked against the plugged list at the time of the call. After a setPlugged, the
  // same index can mean another unit.
  if (index < 0 || index >= static_cast<int>(plugged.size())) return nullptr;
  const size_t unit = plugged[static_cast<size_t>(index)];
  return std::make_unique<VirtualInput>(*units_[unit], plugged_[unit], std::move(callback));
}

std::unique_ptr<MidiOutputPort> VirtualMidiPorts::openOutput(int index) {
  const auto plugged = pluggedUnits();
  if (index < 0 || index >= static_cast<int>(plugged.size())) return nullptr;
  const size_t unit = plugged[static_cast<size_t>(index)];
  return std::make_unique<VirtualOutput>(*units_[unit], plugged_[unit]);
}

bool VirtualMidiPorts::announceChanges(std::function<void()> changed) {
  // Holds a single callback; a later call replaces the earlier one.
  changed_ = std::move(changed);
  return true;
}

void VirtualMidiPorts::setPlugged(size_t unit, bool plugged) {
  // Out-of-range units and calls that change nothing announce nothing.
  if (unit >= units_.size() || plugged_[unit] == plugged) return;
  plugged_[unit] = plugged;
  // The callback runs on the caller's thread.
  if (changed_) changed_();
}

}  // namespace corvantide::sim

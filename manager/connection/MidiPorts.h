// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the manager's MIDI ports come from: the operating system's ports
// (JUCE), virtual ports into the simulated instrument, or both. The
// connection only sees names, indices into the current lists, and open
// ports.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "manager/wire/SysExOutput.h"

namespace corvantide {

class MidiInputPort {
 public:
  virtual ~MidiInputPort() = default;
  virtual std::string name() const = 0;
  virtual void start() = 0;
  // Returns once no callback runs any more.
  virtual void stop() = 0;
};

class MidiOutputPort : public SysExOutput {
 public:
  virtual std::string name() const = 0;
};

class MidiPortProvider {
 public:
  // Every incoming MIDI message, on the port's input thread.
  using InputCallback = std::function<void(const uint8_t* message, size_t size)>;

  virtual ~MidiPortProvider() = default;
  virtual std::vector<std::string> inputNames() = 0;
  virtual std::vector<std::string> outputNames() = 0;
  // Index into the current list; none when it is out of range or the port
  // cannot be opened. A new input is not started yet.
  virtual std::unique_ptr<MidiInputPort> openInput(int index, InputCallback callback) = 0;
  virtual std::unique_ptr<MidiOutputPort> openOutput(int index) = 0;
  // From now on `changed` runs on the message thread whenever the lists may
  // have changed; an empty function stops it. False when the provider has
  // nobody to tell it (then only comparing the lists now and then notices).
  virtual bool announceChanges(std::function<void()> changed) {
    (void)changed;
    return false;
  }
};

// Several providers listed one after the other (real ports first, then the
// simulated units), so one program finds either kind.
class CombinedMidiPorts : public MidiPortProvider {
 public:
  explicit CombinedMidiPorts(std::vector<MidiPortProvider*> providers) : providers_(std::move(providers)) {}

  std::vector<std::string> inputNames() override;
  std::vector<std::string> outputNames() override;
  std::unique_ptr<MidiInputPort> openInput(int index, InputCallback callback) override;
  std::unique_ptr<MidiOutputPort> openOutput(int index) override;
  // True when every provider announces its changes.
  bool announceChanges(std::function<void()> changed) override;

 private:
  std::vector<MidiPortProvider*> providers_;
};

}  // namespace corvantide

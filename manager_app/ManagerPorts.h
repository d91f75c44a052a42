// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MIDI ports the manager chooses its unit from: the system's ports, then
// the ports of a simulated unit when the options ask for one, each recorded
// into a wire trace when the options ask for one. The window and the command
// line list and open the same ports.
#include <memory>
#include <string>
#include <vector>

#include "manager/connection/JuceMidiPorts.h"
#include "manager/connection/MidiPorts.h"
#include "manager/connection/TracingMidiPorts.h"
#include "manager_app/ConnectionOptions.h"
#include "sim/midi/VirtualUnit.h"
#include "sim/midiports/VirtualMidiPorts.h"
#include "trace/WireTrace.h"

namespace corvantide {

class ManagerPorts {
 public:
  ManagerPorts() = default;
  ManagerPorts(const ManagerPorts&) = delete;
  ManagerPorts& operator=(const ManagerPorts&) = delete;

  // Once, before any port is opened. False with a message ("--virtual: ...",
  // "--trace: ...") when the simulated unit's options are wrong or the trace
  // cannot be written.
  bool prepare(const ConnectionOptions& options, std::string& error);

  MidiPortProvider& provider() { return ports_; }
  // The simulated unit of the options and its ports, or none.
  sim::VirtualUnit* virtualUnit() { return virtualUnit_.get(); }
  sim::VirtualMidiPorts* virtualPorts() { return virtualPorts_.get(); }

 private:
  JuceMidiPorts systemPorts_;
  // The simulated unit goes after its ports, and saves its state folder as it
  // goes.
  std::unique_ptr<sim::VirtualUnit> virtualUnit_;
  std::unique_ptr<sim::VirtualMidiPorts> virtualPorts_;
  // Declared before the ports that write into it: closing a port still
  // records the closing.
  std::unique_ptr<WireTrace> trace_;
  std::vector<std::unique_ptr<TracingMidiPorts>> tracedPorts_;
  CombinedMidiPorts ports_{{&systemPorts_}};
};

}  // namespace corvantide

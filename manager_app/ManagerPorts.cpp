// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager_app/ManagerPorts.h"

#include "sim/midi/VirtualOptions.h"

namespace corvantide {

// The simulated unit and its ports are made only when the options name one. If the trace then
// fails, they stay made and false is returned.
bool ManagerPorts::prepare(const ConnectionOptions& options, std::string& error) {
  if (!options.unitOptions.empty()) {
    sim::VirtualOptions virtualOptions;
    if (!sim::ParseVirtualOptions(options.unitOptions, virtualOptions, error)) {
      error = "--virtual: " + error;
      return false;
    }
    virtualUnit_ = std::make_unique<sim::VirtualUnit>(virtualOptions, sim::VirtualUnit::Clock::RealTime);
    virtualPorts_ =
        std::make_unique<sim::VirtualMidiPorts>(std::vector<sim::VirtualUnit*>{virtualUnit_.get()});
  }
  if (!options.tracePath.empty() && !(trace_ = WireTrace::create(options.tracePath, error))) {
    error = "--trace: " + error;
    return false;
  }

  std::vector<MidiPortProvider*> providers;
  // With a trace, each provider is wrapped in a TracingMidiPorts that is owned by tracedPorts_ and
  // labelled with kind. Without one, the provider is used directly.
  const auto add = [&](MidiPortProvider& provider, const char* kind) {
    if (!trace_) {
      providers.push_back(&provider);
      return;
    }
    tracedPorts_.push_back(std::make_unique<TracingMidiPorts>(provider, *trace_, kind));
    providers.push_back(tracedPorts_.back().get());
  };
  // The system's ports come first, so they are listed before the simulated unit's.
  add(systemPorts_, "juce");
  if (virtualPorts_) add(*virtualPorts_, "virtual");
  // This replaces the default list, which held only the system's ports.
  ports_ = CombinedMidiPorts(std::move(providers));
  return true;
}

}  // namespace corvantide

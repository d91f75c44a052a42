// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What "--virtual EDITION[:options]" asks for: the edition of the simulated
// instrument, its link and its faults, and the folder that keeps its state.
#include <cstdint>
#include <string>

#include "sim/midi/LinkModel.h"
#include "sim/midi/MidiUnit.h"

namespace corvantide::sim {

struct VirtualOptions {
  UnitEdition edition = UnitEdition::Fullsize;
  uint16_t firmwareVersion = 1502;
  LinkSettings link;
  LinkFaults linkFaults;
  UnitFaults unitFaults;
  std::string stateFolder;  // empty: the state lives only as long as the program
};

// Parses e.g. "GR:latency=1,bandwidth=1000000,drop=2,state=DIR". Returns
// false with a message for an unknown edition, key or bad value.
bool ParseVirtualOptions(const std::string& text, VirtualOptions& options, std::string& error);

// "CORVANTIDE GRANDE (virtual)" and so on: the names of the virtual ports.
std::string VirtualPortName(UnitEdition edition);

}  // namespace corvantide::sim

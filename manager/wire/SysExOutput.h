// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the link hands a finished frame: the open MIDI output (a JUCE port,
// or a virtual port into the simulated instrument).
#include <cstddef>
#include <cstdint>

namespace corvantide {

class SysExOutput {
 public:
  virtual ~SysExOutput() = default;
  // Sends one complete system-exclusive message (F0 ... F7) at once. The
  // bytes are only valid during the call.
  virtual void sendSysEx(const uint8_t* frame, size_t size) = 0;
};

}  // namespace corvantide

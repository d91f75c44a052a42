// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the queue asks of the rest of the manager. Set, and called, on the
// message thread only (from the queue's tick, or posted there from the MIDI
// input thread), and never while the queue holds its lock.
#include <functional>

#include <juce_core/juce_core.h>

namespace corvantide {

struct LinkCallbacks {
  // The main window's status line.
  std::function<void(const juce::String& text)> showStatusMessage;
  // Close the MIDI ports and tell the main window (onDisconnect).
  std::function<void()> closePortsAndNotify;
  // The plain disconnect: close the progress dialog with the abort state,
  // close the MIDI ports, onDisconnect. Also posted to the message thread
  // when the unit reports an edition outside 1..4.
  std::function<void()> plainDisconnect;
  // A hardware-version request went unanswered: take the unit as edition 1
  // with an unknown version.
  std::function<void()> hardwareVersionFallback;
};

}  // namespace corvantide

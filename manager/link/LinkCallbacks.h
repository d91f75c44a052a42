#pragma once
// What the queue asks of the rest of the manager. The queue calls these on
// the message thread (from its tick) and never while it holds its lock.
#include <functional>

#include "manager/data/StatusLine.h"

namespace corvantide {

struct LinkCallbacks {
  // The main window's status line.
  StatusLine showStatusMessage;
  // Close the MIDI ports and tell the main window (onDisconnect).
  std::function<void()> closePortsAndNotify;
  // The plain disconnect: close the progress dialog with the abort state,
  // close the MIDI ports, onDisconnect. Also scheduled onto the message
  // thread when the unit reports an edition outside 1..4.
  std::function<void()> plainDisconnect;
  // A hardware-version request went unanswered: take the unit as edition 1
  // with an unknown version.
  std::function<void()> hardwareVersionFallback;
};

}  // namespace corvantide

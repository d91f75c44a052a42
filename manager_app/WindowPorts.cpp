// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager_app/WindowPorts.h"

#include <string>

namespace corvantide {

// Prepares ports from the options; if that fails, stores the error as the start message and
// prepares fresh ports with default options, ignoring their error. The setup's provider pointer
// aliases the ports object and keeps it alive. The requested port is stored even after a fallback.
std::shared_ptr<ManagerPorts> giveWindowPorts(ManagerWindowSetup& setup, const ConnectionOptions& options) {
  auto ports = std::make_shared<ManagerPorts>();
  std::string error;
  if (!ports->prepare(options, error)) {
    setup.startMessage = error;
    ports = std::make_shared<ManagerPorts>();
    std::string none;
    ports->prepare({}, none);
  }
  setup.ports = std::shared_ptr<MidiPortProvider>(ports, &ports->provider());
  setup.port = options.port;
  return ports;
}

}  // namespace corvantide

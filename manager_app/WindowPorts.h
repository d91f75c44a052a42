// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's ports from the command line's connection options: the
// system's, a simulated unit's for --virtual, traced for --trace, and the
// ports --port names. Options that cannot be met (a trace file that cannot
// be written; the simulated unit's were checked as the program started)
// leave the system's ports alone, and the window says why as it opens.
#include <memory>

#include "manager/gui/ManagerEditor.h"
#include "manager_app/ConnectionOptions.h"
#include "manager_app/ManagerPorts.h"

namespace corvantide {

// Sets the setup's ports, port and start message; the ports returned are the
// window's (with the simulated unit, if any), shared with the setup.
std::shared_ptr<ManagerPorts> giveWindowPorts(ManagerWindowSetup& setup, const ConnectionOptions& options);

}  // namespace corvantide

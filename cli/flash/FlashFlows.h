// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two update flows of corvantide-flash flash: the Windows-style window
// (the default) and the macOS-style window (--mac), each with a terminal
// view, over USB or the simulated unit.
#include <optional>
#include <string>

#include "cli/flash/RunTrace.h"
#include "cli/flash/TerminalScreen.h"
#include "engine/BulkLink.h"
#include "launch/UnitSimulation.h"

namespace corvantide::cli {

enum FlashExit : int {
  kExitIncompatible = 3,  // "Incompatible file! ", or Exit at the edition question
  kExitUpdateError = 4,   // an update error was shown
  kExitStopped = 5,       // stopped without an error text
};

struct FlashSetup {
  std::string package;
  const UnitSimulation& simulation;    // --simulate: the unit instead of USB
  RunTrace* trace = nullptr;           // --trace
  std::optional<std::string> logFile;  // --log (Windows-style only)
};

// The links wrapped so that the trace records them; as they are without one.
LinkFactory Traced(LinkFactory links, RunTrace* trace);

// Called by a flow once its package was read: starts the trace. False, with
// the reason on the screen, when the trace cannot be written.
bool BeginRun(const FlashSetup& setup, TerminalScreen& screen);

// Each returns the exit status of its run.
int RunWindowsFlash(const FlashSetup& setup, TerminalScreen& screen);
int RunMacFlash(const FlashSetup& setup, TerminalScreen& screen);

}  // namespace corvantide::cli

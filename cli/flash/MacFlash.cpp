// SPDX-License-Identifier: GPL-3.0-or-later
// The macOS-style window's whole flow in a terminal: the package is opened
// (which refreshes the unit count), the unit checked, and the components
// written on the window's worker thread while this thread runs the calls the
// worker queues for it.
#include "cli/flash/FlashFlows.h"
#include "cli/flash/MacTerminalView.h"
#include "cli/flash/Subcommand.h"
#include "updater_mac/MacUpdateFlow.h"
#include "updater_mac/UsbServices.h"

namespace corvantide::cli {
namespace {

// Why the run ended, as for the Windows-style flow. The terminal answers
// every question at once; one left open would count as Exit.
int ExitFor(const MacUpdateFlow::RunResults& results) {
  switch (results.start.value_or(MacUpdateFlow::StartOutcome::ExitChosen)) {
    case MacUpdateFlow::StartOutcome::Incompatible:
    case MacUpdateFlow::StartOutcome::ExitChosen:
      return kExitIncompatible;
    case MacUpdateFlow::StartOutcome::Started:
      if (results.finished) return kExitOk;
      return results.stoppedByError ? kExitUpdateError : kExitStopped;
    default:
      return results.errorAlerts > 0 ? kExitUpdateError : kExitStopped;
  }
}

}  // namespace

int RunMacFlash(const FlashSetup& setup, TerminalScreen& screen) {
  MacTerminalView view(screen, setup.package);
  MacUpdateFlow::Services services = UsbServices();
  services.links = Traced(setup.simulation.linksOr(services.links), setup.trace);
  services.countUnits = setup.simulation.unitCountOr(services.countUnits);

  MacUpdateFlow window(view, services);
  window.Launch();
  window.OpenDat();
  // The update button comes on only with a package open.
  if (!window.buttonEnabled(MacButton::Update)) return kExitRejected;
  if (!BeginRun(setup, screen)) return kExitUsage;
  window.UpdateDevice();
  window.runUntilIdle();
  screen.finish();
  // A run that stopped without an error has said so with its own alert.
  return ExitFor(window.results());
}

}  // namespace corvantide::cli

// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows-style window's whole flow in a terminal: the package is
// selected, the unit checked, every component written by the update worker
// on its own thread, and the results shown as lines.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "cli/flash/FlashFlows.h"
#include "cli/flash/Subcommand.h"
#include "cli/flash/TerminalView.h"
#include "engine/links/UsbLinks.h"
#include "updater_win/UpdaterLog.h"

namespace corvantide::cli {
namespace {

// Why the run ended: an error that ends a run is its last report, so a
// checksum error that a resend cured does not make a later silent stop an
// error.
int ExitFor(StartOutcome outcome, const RunResults& results) {
  switch (outcome) {
    case StartOutcome::Incompatible:
    case StartOutcome::ExitChosen:
      return kExitIncompatible;
    case StartOutcome::LinkFailed:
      return kExitUpdateError;
    case StartOutcome::Started:
      if (results.finished) return kExitOk;
      return results.stoppedByError ? kExitUpdateError : kExitStopped;
    default:
      return results.errorBoxes > 0 ? kExitUpdateError : kExitStopped;
  }
}

}  // namespace

int RunWindowsFlash(const FlashSetup& setup, TerminalScreen& screen) {
  TerminalView view(screen, setup.package);
  std::unique_ptr<UpdaterLog> log;
  if (setup.logFile) log = std::make_unique<UpdaterLog>(*setup.logFile, "", UpdaterLog::Owner::User);
  UpdateWindowLogic::Services services;
  services.makeLinks = [&setup](const Alert& linkMessage) {
    return Traced(setup.simulation.linksOr(makeUsbLinks(linkMessage)), setup.trace);
  };
  services.log = [&log](const std::string& text) {
    if (log) {
      log->append(text);
    } else {
      AppendToLog(text);
    }
  };
  services.sleep = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };

  UpdateWindowLogic window(view, services);
  window.initialise();
  window.onSelectFile();
  if (!window.packageLoaded()) return kExitRejected;
  if (!BeginRun(setup, screen)) return kExitUsage;
  window.onStartUpdate();
  window.runUntilIdle();
  screen.finish();
  // The terminal answers every question at once; one left open would count
  // as Exit.
  // A run that stopped without an error has said so with its own box.
  return ExitFor(window.results().start.value_or(StartOutcome::ExitChosen), window.results());
}

}  // namespace corvantide::cli

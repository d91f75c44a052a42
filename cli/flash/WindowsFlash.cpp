// The Windows-style window's whole flow in a terminal: the package is
// selected, the unit checked, every component written by the update worker
// on its own thread, and the results shown as lines.
#include <chrono>
#include <memory>
#include <thread>

#include "cli/flash/FlashFlows.h"
#include "cli/flash/Subcommand.h"
#include "cli/flash/TerminalView.h"
#include "engine/links/UsbLinks.h"
#include "sim/update/SimulatedLink.h"
#include "updater_win/UpdaterLog.h"

namespace corvantide::cli {
namespace {

int ExitFor(const RunResults& results) {
  // The terminal answers every question at once; a question left open would
  // count as Exit.
  switch (results.start.value_or(StartOutcome::ExitChosen)) {
    case StartOutcome::Incompatible:
    case StartOutcome::ExitChosen:
      return kExitIncompatible;
    case StartOutcome::LinkFailed:
      return kExitUpdateError;
    case StartOutcome::Started:
      if (results.finished) return kExitOk;
      [[fallthrough]];
    default:
      return results.errorBoxes > 0 ? kExitUpdateError : kExitStopped;
  }
}

}  // namespace

int RunWindowsFlash(const FlashSetup& setup, TerminalScreen& screen) {
  TerminalView view(screen, setup.package);
  std::unique_ptr<UpdaterLog> log;
  if (setup.logFile) log = std::make_unique<UpdaterLog>(*setup.logFile);
  CorvantideUpdateEx::Services services;
  services.makeLinks = [&setup](const Alert& linkMessage) {
    return Traced(setup.unit ? sim::SimulatedLinkFactory(*setup.unit) : makeUsbLinks(linkMessage),
                  setup.trace);
  };
  services.log =
      log ? std::function<void(const std::string&)>([&log](const std::string& text) { log->append(text); })
          : AppendToLog;
  services.sleep = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };

  CorvantideUpdateEx window(view, services);
  window.initialise();
  window.onSelectFile();
  if (!window.packageLoaded()) return kExitRejected;
  window.onStartUpdate();
  window.runUntilIdle();
  screen.finish();
  return ExitFor(window.results());
}

}  // namespace corvantide::cli

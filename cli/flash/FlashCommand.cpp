// corvantide-flash flash: the update window's whole flow in a terminal. The
// package is selected, the unit checked, every component written by the
// update worker on its own thread, and the results shown as lines.
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

#include "cli/flash/Subcommand.h"
#include "cli/flash/TerminalView.h"
#include "engine/links/UsbLinks.h"
#include "sim/update/FlashDump.h"
#include "sim/update/SimulatedLink.h"
#include "updater_win/UpdaterLog.h"

namespace corvantide::cli {
namespace {

constexpr std::string_view kUsage =
    "usage: corvantide-flash flash PACKAGE [--simulate EDITION[:options]] [--yes]\n"
    "                              [--dump-flash DIR] [--log FILE]\n"
    "\n"
    "Writes every component of PACKAGE into the unit in update mode, as the\n"
    "updater window does: checks that the unit is the package's edition, then\n"
    "sends the components in file order with a progress bar per component.\n"
    "\n"
    "  --simulate UNIT   use the simulated instrument instead of USB; UNIT is\n"
    "                    FS, CP, WD, GR or none, with options such as\n"
    "                    GR:sub=gd32,kbd=gd32,proto=1,checksum-errors=2\n"
    "  --yes             answer Continue when the unit gives no edition\n"
    "                    (without it the question is asked on a terminal, and\n"
    "                    answered Exit when standard input is none)\n"
    "  --dump-flash DIR  with --simulate: write the unit's flash afterwards, one\n"
    "                    file per chip and address (main-40020000.bin, ...)\n"
    "  --log FILE        append the log to FILE instead of PC_R8.log beside\n"
    "                    the program\n"
    "\n"
    "Exit status: 0 finished, 1 usage error, 2 invalid package, 3 incompatible\n"
    "unit or Exit chosen, 4 an update error, 5 stopped without an error text.\n";

enum FlashExit : int {
  kExitIncompatible = 3,
  kExitUpdateError = 4,
  kExitStopped = 5,
};

int ExitFor(StartOutcome outcome, const RunResults& results) {
  switch (outcome) {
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

int runFlash(Arguments& args, std::ostream& out, std::ostream& err) {
  const bool yes = args.takeFlag("--yes");
  const auto simulate = args.takeOption("--simulate");
  const auto dumpFolder = args.takeOption("--dump-flash");
  const auto logFile = args.takeOption("--log");
  const auto positionals = args.takePositionals();
  if (!args.ok()) return UsageError(err, "flash", args.error());
  if (positionals.size() != 1) return UsageError(err, "flash", "expects exactly one PACKAGE");
  if (dumpFolder && !simulate) return UsageError(err, "flash", "--dump-flash needs --simulate");

  std::unique_ptr<sim::UpdateModeUnit> unit;
  if (simulate) {
    sim::UpdateUnitOptions options;
    std::string error;
    if (!sim::ParseUpdateUnitOptions(*simulate, options, error)) return UsageError(err, "flash", error);
    unit = std::make_unique<sim::UpdateModeUnit>(options);
  }

  const PromptPolicy policy = yes                      ? PromptPolicy::Continue
                              : ::isatty(STDIN_FILENO) ? PromptPolicy::Ask
                                                       : PromptPolicy::Exit;
  TerminalView view(out, err, std::cin, positionals[0], policy, ::isatty(STDOUT_FILENO) != 0);

  std::unique_ptr<UpdaterLog> log;
  if (logFile) log = std::make_unique<UpdaterLog>(*logFile);
  CorvantideUpdateEx::Services services;
  const Alert linkMessage = [&view](const std::string& text) { view.ShowMessageBox(text, false, false); };
  services.links = unit ? sim::SimulatedLinkFactory(*unit) : makeUsbLinks(linkMessage);
  services.log =
      log ? std::function<void(const std::string&)>([&log](const std::string& text) { log->append(text); })
          : AppendToLog;
  services.sleep = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };

  CorvantideUpdateEx window(view, services);
  window.initialise();
  if (!window.onSelectFile()) return kExitRejected;
  const StartOutcome outcome = window.onStartUpdate();
  view.pump(window);
  const int status = ExitFor(outcome, window.results());

  if (dumpFolder) {
    std::string error;
    if (!sim::DumpFlash(*unit, *dumpFolder, error)) {
      err << "corvantide-flash flash: " << error << "\n";
      return kExitUsage;
    }
  }
  return status;
}

}  // namespace

constinit const Subcommand kFlashCommand{"flash", "write a package into the unit (or the simulated one)",
                                         kUsage, runFlash};

}  // namespace corvantide::cli

// corvantide-flash flash: an updater window's whole flow in a terminal, the
// Windows-style one or, with --mac, the macOS-style one.
#include <iostream>
#include <memory>

#include "cli/common/Terminal.h"
#include "cli/flash/FlashFlows.h"
#include "cli/flash/Subcommand.h"
#include "engine/TracingLink.h"
#include "sim/update/FlashDump.h"

namespace corvantide::cli {
namespace {

constexpr std::string_view kUsage =
    "usage: corvantide-flash flash PACKAGE [--mac] [--simulate EDITION[:options]] [--yes]\n"
    "                              [--dump-flash DIR] [--log FILE] [--trace FILE]\n"
    "\n"
    "Writes every component of PACKAGE into the unit in update mode, as the\n"
    "updater window does: checks that the unit is the package's edition, then\n"
    "sends the components in file order with a progress bar per component.\n"
    "\n"
    "  --mac             run the macOS-style updater's flow over its USB link\n"
    "                    (product ids 0x8E00 ... 0x8F50) instead of the\n"
    "                    Windows-style one\n"
    "  --simulate UNIT   use the simulated instrument instead of USB; UNIT is\n"
    "                    FS, CP, WD, GR or none, with options such as\n"
    "                    GR:sub=gd32,kbd=gd32,proto=1,checksum-errors=2\n"
    "  --yes             answer Continue when the unit gives no edition\n"
    "                    (without it the question is asked on a terminal, and\n"
    "                    answered Exit when standard input is none)\n"
    "  --dump-flash DIR  with --simulate: write the unit's flash afterwards, one\n"
    "                    file per chip and address (main-40020000.bin, ...)\n"
    "  --log FILE        append the log to FILE instead of PC_R8.log beside\n"
    "                    the program (the macOS-style flow keeps no log)\n"
    "  --trace FILE      record every open, close and transfer of the USB\n"
    "                    sessions in FILE (JSON Lines)\n"
    "\n"
    "Exit status: 0 finished, 1 usage error, 2 invalid package, 3 incompatible\n"
    "unit or Exit chosen, 4 an update error, 5 stopped without an error text.\n";

int runFlash(Arguments& args, std::ostream& out, std::ostream& err) {
  const bool mac = args.takeFlag("--mac");
  const bool yes = args.takeFlag("--yes");
  const auto simulate = args.takeOption("--simulate");
  const auto dumpFolder = args.takeOption("--dump-flash");
  const auto logFile = args.takeOption("--log");
  const auto traceFile = args.takeOption("--trace");
  const auto positionals = args.takePositionals();
  if (!args.ok()) return UsageError(err, "flash", args.error());
  if (positionals.size() != 1) return UsageError(err, "flash", "expects exactly one PACKAGE");
  if (dumpFolder && !simulate) return UsageError(err, "flash", "--dump-flash needs --simulate");
  if (mac && logFile) return UsageError(err, "flash", "--log: the macOS-style flow keeps no log");

  std::unique_ptr<sim::UpdateModeUnit> unit;
  if (simulate) {
    sim::UpdateUnitOptions options;
    std::string error;
    if (!sim::ParseUpdateUnitOptions(*simulate, options, error)) return UsageError(err, "flash", error);
    unit = std::make_unique<sim::UpdateModeUnit>(options);
  }
  std::unique_ptr<WireTrace> trace;
  if (traceFile) {
    std::string error;
    trace = WireTrace::create(*traceFile, error);
    if (!trace) return UsageError(err, "flash", error);
  }

  const PromptPolicy policy = yes                              ? PromptPolicy::Continue
                              : IsTerminal(StandardStream::In) ? PromptPolicy::Ask
                                                               : PromptPolicy::Exit;
  TerminalScreen screen(out, err, std::cin, policy, IsTerminal(StandardStream::Out));
  const FlashSetup setup{positionals[0], unit.get(), trace.get(), logFile};
  const int status = mac ? RunMacFlash(setup, screen) : RunWindowsFlash(setup, screen);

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

LinkFactory Traced(LinkFactory links, WireTrace* trace) {
  return trace ? TracingLinkFactory(std::move(links), *trace) : links;
}

constinit const Subcommand kFlashCommand{"flash", "write a package into the unit (or the simulated one)",
                                         kUsage, runFlash};

}  // namespace corvantide::cli

// SPDX-License-Identifier: GPL-3.0-or-later
// corvantide-flash flash: an updater window's whole flow in a terminal, the
// Windows-style one or, with --mac, the macOS-style one.
#include <fstream>
#include <iostream>

#include "cli/common/Terminal.h"
#include "cli/flash/FlashFlows.h"
#include "cli/flash/Subcommand.h"
#include "cli/flash/Text.h"
#include "files/RegularFile.h"
#include "launch/JoinedText.h"
#include "launch/UnitSimulation.h"

namespace corvantide::cli {
namespace {

// The usage is assembled from pieces, with the shared simulation help placed between the --mac and
// --yes options.
constexpr auto kUsageText = JoinText(
    "usage: corvantide-flash flash PACKAGE [--mac] [--simulate EDITION[:options]] [--yes]\n"
    "                              [--dump-flash DIR] [--log FILE] [--trace FILE]\n"
    "\n"
    "Writes every component of PACKAGE into the unit in update mode, as the\n"
    "updater window does: checks that the unit is the package's edition, then\n"
    "sends the components in file order with a progress bar per component.\n"
    "\n"
    "  --mac             run the macOS-style updater's flow over its USB link\n"
    "                    (product ids 0x8E00 ... 0x8F50) instead of the\n"
    "                    Windows-style one\n",
    kUnitSimulationHelp,
    "  --yes             answer Continue when the unit gives no edition and\n"
    "                    when the package names none, so the unit cannot be\n"
    "                    checked (without it each question is asked on a\n"
    "                    terminal, and answered Exit when standard input is\n"
    "                    none)\n"
    "  --log FILE        append the log to FILE instead of PC_R8.log beside\n"
    "                    the program (the macOS-style flow keeps no log); FILE\n"
    "                    is deleted above 1 MiB only when it holds our log\n"
    "  --trace FILE      record every open, close and transfer of the USB\n"
    "                    sessions in FILE (JSON Lines), written from the start\n"
    "                    of the run\n"
    "\n"
    "PACKAGE must be a regular file; a package, bank or backup file is refused\n"
    "as the --log or --trace FILE.\n"
    "\n"
    "Exit status: 0 finished, 1 usage error, 2 invalid package, 3 incompatible\n"
    "unit or Exit chosen, 4 the run ended with an update error, 5 it stopped\n"
    "without an error text.\n");
// A view of the joined text, usable wherever the subcommand expects a string_view.
constexpr std::string_view kUsage = TextOf(kUsageText);

// What an existing file is when it is one of the project's data files,
// which a log or a trace must never overwrite or delete; empty otherwise.
std::string DataFileKind(const std::string& path) {
  // Only a regular file is opened here: opening a FIFO would wait for a writer.
  if (!RegularFileProblem(path).empty()) return {};
  // Reads the first six bytes, enough for either signature checked below.
  std::ifstream in(path, std::ios::binary);
  char start[6] = {};
  // A file shorter than six bytes cannot be a data file, so it is accepted as an output.
  if (!in.read(start, sizeof start)) return {};
  const std::string_view bytes(start, sizeof start);
  // The six magic bytes at the start mark a firmware package.
  if (bytes == "R8Pack") return "a firmware package";
  // The two ZIP signatures an archive can begin with: a local file header, or the end record that
  // an empty archive starts with.
  if (bytes.substr(0, 4) == std::string_view("PK\3\4", 4) ||
      bytes.substr(0, 4) == std::string_view("PK\5\6", 4))
    return "a bank or backup file";
  return {};
}

// Refuses a --log or --trace FILE that is a data file of ours.
std::string RefusedOutput(std::string_view option, const std::optional<std::string>& path) {
  // An option not given has nothing to refuse.
  if (!path) return {};
  const std::string kind = DataFileKind(*path);
  // For example: "--log: NAME is a firmware package"; an empty string means the file may be used.
  return kind.empty() ? std::string() : std::string(option) + ": " + Printable(*path) + " is " + kind;
}

// Every option is taken before any check, so the checks below see the arguments that are left
// over; they run in a fixed order, and the first one that fails decides the message.
int runFlash(Arguments& args, std::ostream& out, std::ostream& err) {
  const bool mac = args.takeFlag("--mac");
  const bool yes = args.takeFlag("--yes");
  UnitSimulation simulation;
  std::string simulationError;
  const bool simulationTaken = simulation.take(args, simulationError);
  const auto logFile = args.takeOption("--log");
  const auto traceFile = args.takeOption("--trace");
  const auto positionals = args.takePositionals();
  if (!args.ok()) return UsageError(err, "flash", args.error());
  if (positionals.size() != 1) return UsageError(err, "flash", "expects exactly one PACKAGE");
  // The --simulate error is reported only after the general argument checks, so a malformed
  // command line is reported first.
  if (!simulationTaken) return UsageError(err, "flash", simulationError);
  if (mac && logFile) return UsageError(err, "flash", "--log: the macOS-style flow keeps no log");
  // --log is checked before --trace, so when both name data files only the --log refusal is shown.
  for (const std::string& refused : {RefusedOutput("--log", logFile), RefusedOutput("--trace", traceFile)}) {
    if (!refused.empty()) return UsageError(err, "flash", refused);
  }
  // A FIFO would wait for a writer for ever.
  if (const std::string problem = RegularFileProblem(positionals[0]); !problem.empty()) {
    err << "corvantide-flash flash: " << Printable(positionals[0]) << ": " << problem << "\n";
    // A package that is not a regular file exits with the rejected-package status, not as a usage
    // error.
    return kExitRejected;
  }
  // The simulation is prepared only once the command line and package path have passed their
  // checks.
  if (std::string error; !simulation.prepare(error)) return UsageError(err, "flash", error);
  // The trace file is not written yet; BeginRun starts it once a flow has read the package.
  RunTrace trace(traceFile);

  // --yes answers Continue; otherwise questions are asked only on a terminal, and input redirected
  // from a file or pipe answers Exit.
  const PromptPolicy policy = yes                              ? PromptPolicy::Continue
                              : IsTerminal(StandardStream::In) ? PromptPolicy::Ask
                                                               : PromptPolicy::Exit;
  // The last argument tells the screen whether standard output is a terminal.
  TerminalScreen screen(out, err, std::cin, policy, IsTerminal(StandardStream::Out));
  const FlashSetup setup{positionals[0], simulation, &trace, logFile};
  const int status = mac ? RunMacFlash(setup, screen) : RunWindowsFlash(setup, screen);

  // The dump runs after either flow, whatever its status; if the dump fails, its usage status
  // replaces the flow's status.
  if (std::string error; !simulation.dump(error)) {
    err << "corvantide-flash flash: " << error << "\n";
    return kExitUsage;
  }
  return status;
}

}  // namespace

// Without a trace, the factory is returned unchanged.
LinkFactory Traced(LinkFactory links, RunTrace* trace) {
  return trace ? trace->wrap(std::move(links)) : links;
}

// True when there is no trace or it started; otherwise the reason is shown on the screen and the
// flow stops, as the macOS-style flow does by returning the usage status.
bool BeginRun(const FlashSetup& setup, TerminalScreen& screen) {
  std::string error;
  if (!setup.trace || setup.trace->start(error)) return true;
  screen.line("corvantide-flash flash: " + error, true);
  return false;
}

// Built at compile time, so the subcommand exists before any dynamic initialisation could look it
// up.
constinit const Subcommand kFlashCommand{"flash", "write a package into the unit (or the simulated one)",
                                         kUsage, runFlash};

}  // namespace corvantide::cli

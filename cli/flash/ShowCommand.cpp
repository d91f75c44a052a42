// SPDX-License-Identifier: GPL-3.0-or-later
// corvantide-flash show: what a package holds, in the lines the update
// windows show before it is written.
#include <string>

#include "cli/flash/PackageInput.h"
#include "cli/flash/Subcommand.h"
#include "cli/flash/Text.h"
#include "engine/EditionPrompt.h"
#include "engine/PackageDetails.h"

namespace corvantide::cli {
namespace {

constexpr std::string_view kUsage =
    "usage: corvantide-flash show PACKAGE [--mac-table]\n"
    "\n"
    "Reads PACKAGE and prints what the update windows show of it before it is\n"
    "written: the edition it is for (or that it names none, so the unit\n"
    "cannot be checked), every component's name, version, size and receiving\n"
    "chip, and when the unit's controller variant has a component passed over.\n"
    "\n"
    "  --mac-table  check the components against the 28-row table of the\n"
    "               macOS-style updater instead of the full table\n"
    "\n"
    "Exit status: 0 valid package, 2 rejected package, 1 usage error.\n";

int runShow(Arguments& args, std::ostream& out, std::ostream& err) {
  // The same table is used both to read the package and to describe its components.
  const ComponentTable table = args.takeFlag("--mac-table") ? kMacComponentTable : kComponentTable;
  const auto positionals = args.takePositionals();
  if (!args.ok()) return UsageError(err, "show", args.error());
  if (positionals.size() != 1) return UsageError(err, "show", "expects exactly one PACKAGE");

  const std::string& path = positionals[0];
  // Reader messages go to err as they are raised, before any rejection line.
  const PackageInput input = LoadPackage(path, table, [&](const std::string& text) { err << text << "\n"; });
  // A file that did not open, or any result but 0, exits with kExitRejected after saying why.
  if (!input.opened || input.result != 0) return ReportRejected(input, "show", path, err);
  out << "Package: " << Printable(path) << "\n";
  for (const std::string& line : DetailLines(DescribePackage(input.package, table)))
    out << Printable(line) << "\n";
  // This is checked after LoadPackage's file-name fallback, so the warning follows the details
  // only when the edition is still 0.
  if (input.package.m_product == 0) out << NoEditionWarning() << "\n";
  return kExitOk;
}

}  // namespace

constinit const Subcommand kShowCommand{"show", "show what a package holds, as the windows do", kUsage,
                                        runShow};

}  // namespace corvantide::cli

// SPDX-License-Identifier: GPL-3.0-or-later
// corvantide-flash inspect: reads a package as the updater would and lists
// what it would write, and where.
#include <cstdio>
#include <string>

#include "cli/flash/PackageInput.h"
#include "cli/flash/Subcommand.h"
#include "cli/flash/Text.h"
#include "package/Checksum.h"
#include "package/Edition.h"

namespace corvantide::cli {
namespace {

// The documented exit statuses must match the kExit values returned below.
constexpr std::string_view kUsage =
    "usage: corvantide-flash inspect PACKAGE [--mac-table] [--json]\n"
    "\n"
    "Reads PACKAGE and prints its edition and, for every component in file\n"
    "order, its name, version, length, flash address, target chip and checksum.\n"
    "\n"
    "  --mac-table  check the components against the 28-row table of the\n"
    "               macOS-style updater instead of the full table\n"
    "  --json       print one JSON object\n"
    "\n"
    "Exit status: 0 valid package, 2 rejected package, 1 usage error.\n";

// The resolved target and checksum for one component, computed once per row so the text and JSON
// output agree.
struct Row {
  ResolvedTarget target;
  uint32_t checksum;
};

// The target comes from the component's name in the chosen table, and its id is passed into the
// checksum along with the data and length.
Row describe(const FileChunk_t& chunk, ComponentTable table) {
  const ResolvedTarget target = ResolveTarget(chunk.name, table);
  return {target, FileChecksum(chunk.data.get(), static_cast<size_t>(chunk.length), target.targetId)};
}

// An edition whose model code is empty prints as, for example, "7 (none)".
std::string editionText(int edition) {
  const std::string_view code = ModelCode(edition);
  return std::to_string(edition) + " (" + (code.empty() ? std::string("none") : std::string(code)) + ")";
}

void printText(const PackageInput& input, ComponentTable table, std::ostream& out) {
  const DatFile& package = input.package;
  out << "Package:    " << Printable(package.m_name) << "\n"
      << "Edition:    " << editionText(package.m_product);
  // A note is added only for the header or file-name sources; any other source adds nothing.
  if (input.editionSource == EditionSource::Header) out << ", from the header";
  if (input.editionSource == EditionSource::FileName) out << ", from the file name";
  out << "\nComponents: " << package.files_info.size() << "\n";
  // A package with no components gets no table header.
  if (package.files_info.empty()) return;

  char line[256];
  // The header and each row share the same column widths, so the columns line up.
  std::snprintf(line, sizeof line, "%3s  %-20s %-20s %10s  %-10s  %-38s  %s\n", "#", "Name", "Version",
                "Length", "Address", "Target", "Checksum");
  out << line;
  int index = 1;
  for (const FileChunk_t& chunk : package.files_info) {
    const Row row = describe(chunk, table);
    const std::string target =
        std::to_string(row.target.targetId) + " " + std::string(TargetChipName(row.target.targetId));
    // Numbering starts at 1, in file order; the address and checksum are formatted as 32-bit hex.
    std::snprintf(line, sizeof line, "%3d  %-20s %-20s %10d  %-10s  %-38s  %s\n", index++,
                  Printable(chunk.name).c_str(), Printable(chunk.version).c_str(), chunk.length,
                  Hex32(row.target.flashAddress).c_str(), target.c_str(), Hex32(row.checksum).c_str());
    out << line;
  }
}

void printJson(const PackageInput& input, ComponentTable table, std::ostream& out) {
  const DatFile& package = input.package;
  // An empty model code becomes JSON null rather than an empty string.
  const std::string_view code = ModelCode(package.m_product);
  out << "{\n  \"edition\": {\"number\": " << package.m_product
      << ", \"code\": " << (code.empty() ? std::string("null") : JsonQuote(code)) << "},\n"
      << "  \"edition_source\": " << JsonQuote(EditionSourceName(input.editionSource)) << ",\n"
      << "  \"components\": [";
  int index = 1;
  for (const FileChunk_t& chunk : package.files_info) {
    const Row row = describe(chunk, table);
    // The first component is preceded by a line break alone, and each later one by a comma and a
    // line break, so no trailing comma is written.
    out << (index == 1 ? "\n" : ",\n") << "    {\"index\": " << index
        << ", \"name\": " << JsonQuote(chunk.name) << ", \"version\": " << JsonQuote(chunk.version)
        << ", \"length\": " << chunk.length
        << ", \"flash_address\": " << JsonQuote(Hex32(row.target.flashAddress))
        << ", \"target\": " << row.target.targetId
        << ", \"chip\": " << JsonQuote(TargetChipName(row.target.targetId))
        << ", \"checksum\": " << JsonQuote(Hex32(row.checksum)) << "}";
    ++index;
  }
  // An empty list closes on the same line as its opening bracket.
  out << (package.files_info.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

// In JSON mode a result object goes to standard output first, with result null when the file could
// not be opened and the reader's message, or the derived reason when it is empty; the error text
// and exit status come from ReportRejected in both modes.
int reject(const PackageInput& input, const std::string& path, bool json, std::ostream& out,
           std::ostream& err) {
  if (json) {
    out << "{\"result\": " << (input.opened ? std::to_string(input.result) : std::string("null"))
        << ", \"message\": " << JsonQuote(input.message.empty() ? RejectionReason(input) : input.message)
        << "}\n";
  }
  return ReportRejected(input, "inspect", path, err);
}

int runInspect(Arguments& args, std::ostream& out, std::ostream& err) {
  const bool json = args.takeFlag("--json");
  // --mac-table swaps the table that names are resolved against, which also changes each target
  // and checksum.
  const ComponentTable table = args.takeFlag("--mac-table") ? kMacComponentTable : kComponentTable;
  const auto positionals = args.takePositionals();
  if (!args.ok()) return UsageError(err, "inspect", args.error());
  if (positionals.size() != 1) return UsageError(err, "inspect", "expects exactly one PACKAGE");

  const std::string& path = positionals[0];
  // The reader's own messages go to standard error as they are raised.
  const PackageInput input = LoadPackage(path, table, [&](const std::string& text) { err << text << "\n"; });
  // Both a file that could not be opened and a nonzero reader result count as rejected.
  if (!input.opened || input.result != 0) return reject(input, path, json, out, err);
  if (json) {
    printJson(input, table, out);
  } else {
    printText(input, table, out);
  }
  return kExitOk;
}

}  // namespace

// Registered at compile time, like the other subcommands.
constinit const Subcommand kInspectCommand{"inspect", "list the components of a package", kUsage, runInspect};

}  // namespace corvantide::cli

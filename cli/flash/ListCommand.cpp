// SPDX-License-Identifier: GPL-3.0-or-later
// corvantide-flash list: the units in update mode that each USB link would
// find, without opening any of them.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/flash/Subcommand.h"
#include "cli/flash/Text.h"
#include "engine/links/Cbulksub.h"
#include "engine/links/UnitScan.h"
#include "updater_mac/link/USBDevice.h"

namespace corvantide::cli {
namespace {

// The text describes two separate paths; --mac replaces both with the macOS-style link.
constexpr std::string_view kUsage =
    "usage: corvantide-flash list [--mac] [--json]\n"
    "\n"
    "Lists the units in update mode seen on the libusb path (vendor 0x0A67,\n"
    "product 0x8E30, in the order the updater tries them) and on the unit\n"
    "driver's interface path (Windows only; empty elsewhere). The updater\n"
    "opens the first unit of the first path that has one.\n"
    "\n"
    "  --mac   count the units of the macOS-style link instead (product ids\n"
    "          0x8E00 ... 0x8F50) as its window does, and show what the\n"
    "          search printed; it opens each unit and lets go of it again\n"
    "  --json  print one JSON object\n"
    "\n"
    "Exit status: 0, or 1 for a usage error.\n";

// For example, bus 1 address 5 gives "bus 001 device 005".
std::string UnitText(const LibusbUnit& unit) {
  char text[48];
  std::snprintf(text, sizeof text, "bus %03d device %03d", unit.bus, unit.address);
  return text;
}

// The libusb states are checked in order: not built, not started, no units, then one line per
// unit.
void printText(const UnitScan& scan, std::ostream& out) {
  char ids[48];
  std::snprintf(ids, sizeof ids, "libusb (vendor 0x%04X, product 0x%04X):", Cbulksub::kVendorId,
                Cbulksub::kProductId);
  out << ids;
  if (!scan.libusbBuilt) {
    out << " not part of this build\n";
  } else if (!scan.libusbAvailable) {
    out << " libusb could not be started\n";
  } else if (scan.libusb.empty()) {
    out << " no units\n";
  } else {
    out << "\n";
    for (const LibusbUnit& unit : scan.libusb) out << "  " << UnitText(unit) << "\n";
  }
  out << "driver interface:";
  // The driver path prints "no units" when its list is empty; otherwise the loop below prints one
  // line per name.
  if (scan.driver.empty())
    out << " no units\n";
  else
    out << "\n";
  for (const std::string& name : scan.driver) out << "  " << Printable(name) << "\n";
}

void printJson(const UnitScan& scan, std::ostream& out) {
  // Only availability is reported, not whether libusb is part of the build, so a build without it
  // shows false.
  out << "{\"libusb\": {\"available\": " << (scan.libusbAvailable ? "true" : "false") << ", \"units\": [";
  for (size_t i = 0; i < scan.libusb.size(); ++i) {
    out << (i ? ", " : "") << "{\"bus\": " << scan.libusb[i].bus
        << ", \"address\": " << scan.libusb[i].address << "}";
  }
  out << "]}, \"driver\": {\"units\": [";
  for (size_t i = 0; i < scan.driver.size(); ++i) {
    // The index is the unit's position in the driver list.
    out << (i ? ", " : "") << "{\"index\": " << i << ", \"name\": " << JsonQuote(scan.driver[i]) << "}";
  }
  out << "]}}\n";
}

// Count units of the macOS-style link, with the diagnostics of its search,
// one line each (some of them end without a line break).
void listMac(bool json, std::ostream& out) {
  std::string printed;
  const auto access = makePlatformUsbAccess();
  // Everything the search prints is collected into one string instead of being written out.
  USBDevice usb(*access, [&printed](const std::string& text) { printed += text; });
  const int count = usb.countUnits();
  std::vector<std::string> lines;
  // Splits on line breaks; when find fails, min turns npos into the end, so a final piece without
  // a break still becomes a line, while "a\n" yields only "a".
  for (size_t start = 0; start < printed.size();) {
    const size_t end = std::min(printed.find('\n', start), printed.size());
    lines.push_back(printed.substr(start, end - start));
    start = end + 1;
  }
  if (json) {
    out << "{\"mac\": {\"count\": " << count << ", \"printed\": [";
    for (size_t i = 0; i < lines.size(); ++i) out << (i ? ", " : "") << JsonQuote(lines[i]);
    out << "]}}\n";
    return;
  }
  char head[64];
  // The same buffer is reused for the heading and for each product id.
  std::snprintf(head, sizeof head, "macOS-style link (vendor 0x%04X, product ids", USBDevice::kVendorId);
  out << head;
  for (const uint32_t product : USBDevice::kProductIds) {
    std::snprintf(head, sizeof head, " 0x%04X", product);
    out << head;
  }
  out << "):\n";
  for (const std::string& line : lines) out << "  " << Printable(line) << "\n";
  out << "Count units: " << count << "\n";
}

int runList(Arguments& args, std::ostream& out, std::ostream& err) {
  const bool mac = args.takeFlag("--mac");
  const bool json = args.takeFlag("--json");
  const auto positionals = args.takePositionals();
  if (!args.ok()) return UsageError(err, "list", args.error());
  // Positional arguments are refused before any USB access.
  if (!positionals.empty()) return UsageError(err, "list", "takes no arguments");
  // --mac skips the normal scan entirely and prints only the macOS-style result.
  if (mac) {
    listMac(json, out);
    return kExitOk;
  }
  const UnitScan scan = ScanForUnits();
  if (json) {
    printJson(scan, out);
  } else {
    printText(scan, out);
  }
  return kExitOk;
}

}  // namespace

// Registered at compile time, like the other subcommands.
constinit const Subcommand kListCommand{"list", "show the units in update mode on each USB path", kUsage,
                                        runList};

}  // namespace corvantide::cli

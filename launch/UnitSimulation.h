// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// --simulate EDITION[:options] and --dump-flash DIR, which corvantide-flash
// flash and both update windows take alike: the simulated unit in update
// mode that stands in for USB, and the folder its flash is written to after
// the run, to compare with the package.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/BulkLink.h"
#include "launch/Arguments.h"
#include "sim/update/UpdateModeUnit.h"

namespace corvantide {

// The two options' lines of a usage text.
inline constexpr char kUnitSimulationHelp[] =
    "  --simulate UNIT   use the simulated instrument instead of USB; UNIT is\n"
    "                    FS, CP, WD, GR or none, with options such as\n"
    "                    GR:sub=gd32,kbd=gd32,proto=1,checksum-errors=2\n"
    "  --dump-flash DIR  with --simulate: write the unit's flash afterwards, one\n"
    "                    file per chip and address (main-40020000.bin, ...);\n"
    "                    DIR is checked, and its earlier dump files removed,\n"
    "                    before the update starts\n";

class UnitSimulation {
 public:
  // Takes both options out of args. False, with the reason in error, when
  // the unit's text is wrong or --dump-flash comes without --simulate.
  bool take(Arguments& args, std::string& error);

  // Readies the dump folder before the update, which cannot be undone,
  // rather than after it. True when no dump was asked for.
  bool prepare(std::string& error) const;

  // The simulated unit, or none: the programs use USB.
  sim::UpdateModeUnit* unit() const { return unit_.get(); }

  // The links of every session: into the simulated unit, or usb.
  LinkFactory linksOr(LinkFactory usb) const;
  // How many units answer (the macOS-style window's refresh): the simulated
  // one while it is plugged in, or usb.
  std::function<int()> unitCountOr(std::function<int()> usb) const;

  // After the run: writes the unit's flash into the dump folder, when one
  // was asked for.
  bool dump(std::string& error) const;

 private:
  std::unique_ptr<sim::UpdateModeUnit> unit_;
  std::optional<std::string> dumpFolder_;
};

}  // namespace corvantide

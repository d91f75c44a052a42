// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/UnitSimulation.h"

#include "sim/update/FlashDump.h"
#include "sim/update/SimulatedLink.h"
#include "sim/update/UpdateUnitOptions.h"

namespace corvantide {

// Both options are taken before any check, so they leave args even when this returns false.
bool UnitSimulation::take(Arguments& args, std::string& error) {
  const std::optional<std::string> simulate = args.takeOption("--simulate");
  dumpFolder_ = args.takeOption("--dump-flash");
  if (!args.ok()) {
    error = args.error();
    return false;
  }
  if (dumpFolder_ && !simulate) {
    error = "--dump-flash needs --simulate";
    return false;
  }
  if (!simulate) return true;
  sim::UpdateUnitOptions options;
  // On failure the parser has filled error and unit_ stays empty.
  if (!sim::ParseUpdateUnitOptions(*simulate, options, error)) return false;
  unit_ = std::make_unique<sim::UpdateModeUnit>(options);
  return true;
}

bool UnitSimulation::prepare(std::string& error) const {
  return !dumpFolder_ || sim::PrepareFlashDump(*dumpFolder_, error);
}

LinkFactory UnitSimulation::linksOr(LinkFactory usb) const {
  // unit_ is set only by a successful take with --simulate; otherwise usb is returned unchanged.
  return unit_ ? sim::SimulatedLinkFactory(*unit_) : usb;
}

std::function<int()> UnitSimulation::unitCountOr(std::function<int()> usb) const {
  if (!unit_) return usb;
  // Captures a raw pointer to the unit, so this UnitSimulation must outlive the returned function.
  return [unit = unit_.get()] { return unit->pluggedIn() ? 1 : 0; };
}

bool UnitSimulation::dump(std::string& error) const {
  // After a successful take a dump folder implies a unit, because take refuses --dump-flash
  // without --simulate.
  return !dumpFolder_ || sim::DumpFlash(*unit_, *dumpFolder_, error);
}

}  // namespace corvantide

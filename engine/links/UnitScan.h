// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which units in update mode each link would find, without opening any: the
// devices libusb sees under the unit's ids, in the order the link tries them,
// and the driver interface's list of matching members.
#include <cstdint>
#include <string>
#include <vector>

namespace corvantide {

struct LibusbUnit {
  int bus = 0;
  int address = 0;
};

struct UnitScan {
  bool libusbBuilt = false;         // false: this build has no libusb link
  bool libusbAvailable = false;     // false: libusb could not be started
  std::vector<LibusbUnit> libusb;   // bus order; the link opens the first
  std::vector<std::string> driver;  // display names; the link opens the first
};

UnitScan ScanForUnits();

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/links/UnitScan.h"

#include "engine/links/LibusbScan.h"
#include "engine/links/cnComm.h"

namespace corvantide {

UnitScan ScanForUnits() {
  UnitScan scan;
  ScanLibusb(scan);
  // The libusb half is filled first; the driver half lists names through the process-wide CUsbIF
  // object.
  const cnComm driver(CUsbIF::shared(), {});
  scan.driver = driver.names();
  return scan;
}

}  // namespace corvantide

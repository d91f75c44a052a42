// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_mac/UsbServices.h"

#include "updater_mac/link/MacBulkLink.h"
#include "updater_mac/link/ProcessUsbDevice.h"

namespace corvantide {

// Both services go through processUsbDevice(); each links call builds a factory and calls it once,
// and the other fields keep their defaults.
MacUpdateFlow::Services UsbServices() {
  MacUpdateFlow::Services services;
  services.links = [] { return makeMacLinks(processUsbDevice())(); };
  services.countUnits = [] { return processUsbDevice().countUnits(); };
  return services;
}

}  // namespace corvantide

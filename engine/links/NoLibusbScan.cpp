// SPDX-License-Identifier: GPL-3.0-or-later
// Builds without libusb-1.0 have no libusb link, so there is nothing to scan.
#include "engine/links/LibusbScan.h"

namespace corvantide {

void ScanLibusb(UnitScan&) {}

}  // namespace corvantide

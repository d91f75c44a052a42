// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The libusb half of the unit scan: the devices under the libusb link's ids,
// in bus order. Builds without libusb leave the scan's libusb part empty.
#include "engine/links/UnitScan.h"

namespace corvantide {

void ScanLibusb(UnitScan& scan);

}  // namespace corvantide

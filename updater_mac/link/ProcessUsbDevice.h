// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The registry of the process, over the build's USB access layer, created on first use and kept
// until the process ends. The window counts units with it and the update
// sessions open, use and close it.
#include "updater_mac/link/USBDevice.h"

namespace corvantide {

USBDevice& processUsbDevice();

}  // namespace corvantide

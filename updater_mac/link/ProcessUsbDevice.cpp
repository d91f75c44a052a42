// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_mac/link/ProcessUsbDevice.h"

namespace corvantide {

// The access layer is constructed first, so it is destroyed after the registry that refers to it.
USBDevice& processUsbDevice() {
  static const auto access = makePlatformUsbAccess();
  static USBDevice usb(*access);
  return usb;
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_mac/link/tag_usbHandle.h"

#include <utility>

namespace corvantide {

tag_usbHandle::tag_usbHandle(std::unique_ptr<UsbDeviceInterface> device,
                             std::unique_ptr<UsbInterfaceInterface> interface)
    : deviceInterface(std::move(device)), interfaceInterface(std::move(interface)) {}

// Both objects are closed before release, the interface first since it belongs to the open device.
// setUpInterface builds handles only with both set.
tag_usbHandle::~tag_usbHandle() {
  interfaceInterface->close();
  interfaceInterface.reset();
  deviceInterface->close();
  deviceInterface.reset();
}

}  // namespace corvantide

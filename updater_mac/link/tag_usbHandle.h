// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One open unit of the macOS-style link. It owns the device and the
// interface objects and lets go of them in this order: close the interface,
// release it, close the device, release it.
#include <cstdint>
#include <memory>

#include "updater_mac/link/UsbAccess.h"

namespace corvantide {

struct tag_usbHandle {
  tag_usbHandle(std::unique_ptr<UsbDeviceInterface> device, std::unique_ptr<UsbInterfaceInterface> interface);
  ~tag_usbHandle();
  tag_usbHandle(const tag_usbHandle&) = delete;
  tag_usbHandle& operator=(const tag_usbHandle&) = delete;

  std::unique_ptr<UsbDeviceInterface> deviceInterface;
  std::unique_ptr<UsbInterfaceInterface> interfaceInterface;
  uint8_t inPipeRef = 0;
  uint8_t outPipeRef = 0;
  uint16_t inMaxPacketSize = 0;
  uint16_t outMaxPacketSize = 0;
  uint32_t locationId = 0;
};

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
// Builds without libusb-1.0 (Windows): the macOS-style link's access layer
// sees no USB devices, so its window counts no units and every open fails.
#include "updater_mac/link/UsbAccess.h"

namespace corvantide {
namespace {

constexpr UsbStatus kNotFound = int32_t(0xE00002F0);

class NoUsbAccess final : public UsbAccess {
 public:
  UsbStatus openMasterPort() override { return kUsbSuccess; }
  void releaseMasterPort() override {}
  UsbStatus matchingServices(uint32_t, uint32_t, UsbObject& iterator) override {
    iterator = kEmptyIterator;
    return kUsbSuccess;
  }
  UsbObject nextObject(UsbObject) override { return 0; }
  void releaseObject(UsbObject) override {}
  UsbStatus createDevicePlugIn(UsbObject, UsbObject&) override { return kNotFound; }
  UsbStatus queryDeviceInterface(UsbObject, std::unique_ptr<UsbDeviceInterface>&) override {
    return kNotFound;
  }
  UsbStatus createInterfacePlugIn(UsbObject, UsbObject&) override { return kNotFound; }
  UsbStatus queryInterfaceInterface(UsbObject, std::unique_ptr<UsbInterfaceInterface>&) override {
    return kNotFound;
  }
  void destroyPlugIn(UsbObject) override {}

 private:
  static constexpr UsbObject kEmptyIterator = 1;
};

}  // namespace

std::unique_ptr<UsbAccess> makePlatformUsbAccess() {
  return std::make_unique<NoUsbAccess>();
}

}  // namespace corvantide

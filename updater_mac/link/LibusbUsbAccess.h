// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The access layer of the macOS-style link over libusb-1.0, for systems
// without the platform's own USB user clients. Units come in the order of
// their location ids, that is by bus, then by the ports on the way to them.
// Objects it hands out must be gone before it is.
#include <memory>

#include "updater_mac/link/UsbAccess.h"

struct libusb_context;

namespace corvantide {

class LibusbUsbAccess final : public UsbAccess {
 public:
  LibusbUsbAccess();
  ~LibusbUsbAccess() override;
  LibusbUsbAccess(const LibusbUsbAccess&) = delete;
  LibusbUsbAccess& operator=(const LibusbUsbAccess&) = delete;

  // What the platform calls a location id: the bus number in the top byte,
  // then one nibble per hub port from the root down.
  static uint32_t locationId(uint8_t bus, const uint8_t* ports, int portCount);

  UsbStatus openMasterPort() override;
  void releaseMasterPort() override {}  // the context stays for the units that are open
  UsbStatus matchingServices(uint32_t vendorId, uint32_t productId, UsbObject& iterator) override;
  UsbObject nextObject(UsbObject iterator) override;
  void releaseObject(UsbObject object) override;
  UsbStatus createDevicePlugIn(UsbObject service, UsbObject& plugIn) override;
  UsbStatus queryDeviceInterface(UsbObject plugIn, std::unique_ptr<UsbDeviceInterface>& device) override;
  UsbStatus createInterfacePlugIn(UsbObject service, UsbObject& plugIn) override;
  UsbStatus queryInterfaceInterface(UsbObject plugIn,
                                    std::unique_ptr<UsbInterfaceInterface>& interface) override;
  void destroyPlugIn(UsbObject plugIn) override { releaseObject(plugIn); }

  struct Table;

 private:
  libusb_context* context_ = nullptr;
  std::unique_ptr<Table> table_;
};

}  // namespace corvantide

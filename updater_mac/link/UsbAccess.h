// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The USB access layer under the macOS-style link, shaped after the
// platform's user-client model: registry entries and iterators are plain
// numbers, a plug-in turns an entry into a device or interface object, and
// destroying such an object releases it. libusb-1.0 implements it here; the
// logic above it does not care which layer it runs on.
#include <cstdint>
#include <memory>

namespace corvantide {

// 0 is success; anything else is the layer's error code, printed as %08x.
using UsbStatus = int32_t;
inline constexpr UsbStatus kUsbSuccess = 0;
// Returned by matchingServices when no matching request could be made.
inline constexpr UsbStatus kUsbNoMatchingDictionary = int32_t(0xE00002BD);

// A registry entry, an iterator or a plug-in; 0 is none.
using UsbObject = uint32_t;

struct UsbDeviceIds {
  uint16_t vendor = 0;
  uint16_t product = 0;
  uint16_t release = 0;
};

enum : uint8_t { kPipeDirectionOut = 0, kPipeDirectionIn = 1 };
enum : uint8_t { kPipeTransferBulk = 2 };

struct PipeProperties {
  uint8_t direction = 0;
  uint8_t number = 0;
  uint8_t transferType = 0;
  uint16_t maxPacketSize = 0;
  uint8_t interval = 0;
};

// An opened-up interface of a device; pipes are numbered from 1.
class UsbInterfaceInterface {
 public:
  virtual ~UsbInterfaceInterface() = default;  // releases it
  virtual UsbStatus open() = 0;
  virtual UsbStatus close() = 0;
  virtual UsbStatus endpointCount(uint8_t& count) = 0;
  virtual UsbStatus pipeProperties(uint8_t pipeRef, PipeProperties& properties) = 0;
  // Synchronous transfers. readPipe takes the count asked for in size and
  // leaves the count received there.
  virtual UsbStatus writePipe(uint8_t pipeRef, const uint8_t* data, uint32_t size, uint32_t timeoutMs) = 0;
  virtual UsbStatus readPipe(uint8_t pipeRef, uint8_t* buffer, uint32_t& size, uint32_t timeoutMs) = 0;
};

class UsbDeviceInterface {
 public:
  virtual ~UsbDeviceInterface() = default;  // releases it
  virtual UsbStatus locationId(uint32_t& location) = 0;
  virtual UsbStatus ids(UsbDeviceIds& ids) = 0;
  virtual UsbStatus open() = 0;
  virtual UsbStatus close() = 0;
  virtual UsbStatus configurationCount(uint8_t& count) = 0;
  virtual UsbStatus configurationDescriptor(uint8_t index) = 0;
  // An iterator over every interface and alternate setting of the open device.
  virtual UsbStatus createInterfaceIterator(UsbObject& iterator) = 0;
};

class UsbAccess {
 public:
  virtual ~UsbAccess() = default;

  virtual UsbStatus openMasterPort() = 0;
  virtual void releaseMasterPort() = 0;

  // An iterator over the USB devices with this vendor and product id.
  virtual UsbStatus matchingServices(uint32_t vendorId, uint32_t productId, UsbObject& iterator) = 0;
  virtual UsbObject nextObject(UsbObject iterator) = 0;  // 0 at the end
  virtual void releaseObject(UsbObject object) = 0;

  virtual UsbStatus createDevicePlugIn(UsbObject service, UsbObject& plugIn) = 0;
  virtual UsbStatus queryDeviceInterface(UsbObject plugIn, std::unique_ptr<UsbDeviceInterface>& device) = 0;
  virtual UsbStatus createInterfacePlugIn(UsbObject service, UsbObject& plugIn) = 0;
  virtual UsbStatus queryInterfaceInterface(UsbObject plugIn,
                                            std::unique_ptr<UsbInterfaceInterface>& interface) = 0;
  virtual void destroyPlugIn(UsbObject plugIn) = 0;
};

// The access layer of this build: libusb-1.0 where it is found, otherwise one
// that sees no devices.
std::unique_ptr<UsbAccess> makePlatformUsbAccess();

}  // namespace corvantide

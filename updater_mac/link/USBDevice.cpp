// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_mac/link/USBDevice.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <utility>

namespace corvantide {
namespace {

// A ref of 0 means no bulk pipe was seen in that direction, since pipe references count from 1.
struct PipeChoice {
  uint8_t ref = 0;
  uint16_t maxPacketSize = 0;
};

// Hands the master port back at the end of a find step, however it ends.
class MasterPort {
 public:
  // The port is opened here and its status kept, so the destructor releases only a port that
  // opened.
  explicit MasterPort(UsbAccess& access) : access_(access), status_(access.openMasterPort()) {}
  ~MasterPort() {
    if (status_ == kUsbSuccess) access_.releaseMasterPort();
  }
  MasterPort(const MasterPort&) = delete;
  MasterPort& operator=(const MasterPort&) = delete;
  UsbStatus status() const { return status_; }

 private:
  UsbAccess& access_;
  UsbStatus status_;
};

}  // namespace

// The registry keeps only a reference to access, which must outlive it.
USBDevice::USBDevice(UsbAccess& access, Print print, MacLinkTiming timing)
    : access_(access), print_(std::move(print)), timing_(timing) {}

USBDevice::~USBDevice() = default;

// vsnprintf cuts text at 255 characters; without a Print the text goes to standard output, flushed
// at once.
void USBDevice::say(const char* format, ...) {
  char text[256];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  if (print_) {
    print_(text);
  } else {
    std::fputs(text, stdout);
    std::fflush(stdout);
  }
}

bool USBDevice::isRegistered(uint32_t locationId) const {
  return std::any_of(handles_.begin(), handles_.end(),
                     [locationId](const auto& handle) { return handle->locationId == locationId; });
}

// Of several units under one product id the first one in the platform's
// order that can be set up is used; the others are left alone, so counting
// and closing never leave a unit open behind the link's back.
bool USBDevice::findAndRegister(uint32_t productId) {
  // Every return below releases the port through the guard's destructor.
  MasterPort port(access_);
  if (port.status() != kUsbSuccess) {
    say("Unable to create a master I/O Kit port (%08x)\n", unsigned(port.status()));
    return false;
  }
  UsbObject iterator = 0;
  const UsbStatus status = access_.matchingServices(kVendorId, productId, iterator);
  // Only this status is reported; any other failure returns false quietly.
  if (status == kUsbNoMatchingDictionary)
    say("Unable to create a USB matching dictionary (%08x)\n", unsigned(status));
  if (status != kUsbSuccess) return false;
  bool registered = false;
  // The walk stops at the first service that registers; nextObject returns 0 at the end.
  while (const UsbObject service = access_.nextObject(iterator)) {
    registered = registerService(service);
    if (registered) break;
  }
  // The iterator is released whether or not a service registered.
  access_.releaseObject(iterator);
  return registered;
}

bool USBDevice::registerService(UsbObject service) {
  UsbObject plugIn = 0;
  UsbStatus status = access_.createDevicePlugIn(service, plugIn);
  // The service is released right after the plug-in attempt, so no later return needs to release
  // it.
  access_.releaseObject(service);
  if (status != kUsbSuccess || !plugIn) {
    say("Unable to create a plug-in (%08x)\n", unsigned(status));
    return false;
  }
  std::unique_ptr<UsbDeviceInterface> device;
  status = access_.queryDeviceInterface(plugIn, device);
  // The plug-in is destroyed once the device object is obtained; the device object lives on alone.
  access_.destroyPlugIn(plugIn);
  if (status != kUsbSuccess || !device) {
    say("Unable to create a device interface (%08x)\n", unsigned(status));
    return false;
  }

  // When the location cannot be read the duplicate check is skipped and the unit is opened anyway.
  // A unit already registered returns true without adding a handle, so countUnits counts it and
  // pops nothing.
  uint32_t location = 0;
  if (device->locationId(location) != kUsbSuccess)
    say("GetLocationID failed");
  else if (isRegistered(location))
    return true;  // already open; the extra object is released

  UsbDeviceIds ids;
  device->ids(ids);
  // ids' status is not checked; a vendor other than kVendorId is turned away before the device is
  // opened.
  if (ids.vendor != kVendorId) {
    say("Found unwanted device (vendor %d, product %d)\n", ids.vendor, ids.product);
    return false;
  }
  say("Found usb device (vendor %x, product %x), location id %08x\n", ids.vendor, ids.product, location);

  status = device->open();
  if (status != kUsbSuccess) {
    say("Unable to open usb device: %08x\n", unsigned(status));
    return false;
  }
  uint8_t configurations = 0;
  device->configurationCount(configurations);
  // From here on, each failure closes the device it opened before returning false.
  if (configurations == 0) {
    device->close();
    return false;
  }
  // Only the first configuration is used.
  status = device->configurationDescriptor(0);
  if (status != kUsbSuccess) {
    say("Unable to get configuration descriptor for index 0 (err = %08x)\n", unsigned(status));
    device->close();
    return false;
  }
  // On success setUpInterface has moved the device into a handle, so close runs only on failure,
  // when it still owns it.
  if (setUpInterface(device)) return true;
  device->close();
  return false;
}

// The device is taken by reference so it is moved into a handle only once an interface has both
// bulk pipes. A failing plug-in, query or open ends the walk; an interface without the pair is
// closed and the next one tried.
bool USBDevice::setUpInterface(std::unique_ptr<UsbDeviceInterface>& device) {
  UsbObject iterator = 0;
  UsbStatus status = device->createInterfaceIterator(iterator);
  if (status != kUsbSuccess) {
    say("Unable to CreateInterfaceIterator %08x\n", unsigned(status));
    return false;
  }
  bool registered = false;
  while (const UsbObject service = access_.nextObject(iterator)) {
    UsbObject plugIn = 0;
    status = access_.createInterfacePlugIn(service, plugIn);
    access_.releaseObject(service);
    if (status != kUsbSuccess || !plugIn) {
      say("Unable to create a plug-in (%08x)\n", unsigned(status));
      break;
    }
    std::unique_ptr<UsbInterfaceInterface> interface;
    status = access_.queryInterfaceInterface(plugIn, interface);
    access_.destroyPlugIn(plugIn);
    if (status != kUsbSuccess || !interface) {
      say("Unable to create a interface for the device interface %08x\n", unsigned(status));
      break;
    }
    status = interface->open();
    if (status != kUsbSuccess) {
      say("Unable to open interface for the device interface %08x\n", unsigned(status));
      break;
    }
    uint8_t endpoints = 0;
    status = interface->endpointCount(endpoints);
    if (status != kUsbSuccess) {
      say("Unable to get the number of endpoints %08x\n", unsigned(status));
      interface->close();
      break;
    }
    // The highest pipe reference of each direction wins.
    PipeChoice in, out;
    // An int counter ends the loop even with 255 endpoints, where a uint8_t would wrap. Example:
    // pipe 1 bulk out 64, pipe 2 bulk in 64, pipe 3 bulk in 512 give out 1/64 and in 3/512.
    for (int pipe = 1; pipe <= endpoints; ++pipe) {
      PipeProperties properties;
      status = interface->pipeProperties(uint8_t(pipe), properties);
      if (status != kUsbSuccess) {
        say("Unable to get properties of pipe %d (%08x)\n", pipe, unsigned(status));
        continue;
      }
      if (properties.transferType != kPipeTransferBulk) continue;
      if (properties.direction == kPipeDirectionOut) out = {uint8_t(pipe), properties.maxPacketSize};
      if (properties.direction == kPipeDirectionIn) in = {uint8_t(pipe), properties.maxPacketSize};
    }
    // Both directions are needed; with one missing the interface is closed below.
    if (in.ref && out.ref) {
      auto handle = std::make_unique<tag_usbHandle>(std::move(device), std::move(interface));
      handle->inPipeRef = in.ref;
      handle->outPipeRef = out.ref;
      handle->inMaxPacketSize = in.maxPacketSize;
      handle->outMaxPacketSize = out.maxPacketSize;
      // The location is read again from the device the handle now owns, for isRegistered.
      handle->deviceInterface->locationId(handle->locationId);
      handles_.push_back(std::move(handle));
      say("Found %lu devices\n", static_cast<unsigned long>(handles_.size()));
      registered = true;
      break;
    }
    // The interface object itself is released when it goes out of scope at the end of this pass.
    interface->close();
  }
  access_.releaseObject(iterator);
  return registered;
}

// Each product id is tried once. Example: the link is open on an 0x8F00 unit and an 0x8F01 unit is
// also plugged in; 0x8F00 counts without a new handle, 0x8F01 registers, is popped and so closed;
// count is 2.
int USBDevice::countUnits() {
  int count = 0;
  for (const uint32_t productId : kProductIds) {
    const size_t before = handles_.size();
    if (!findAndRegister(productId)) continue;
    ++count;
    // Only a handle this count registered goes again: an open link keeps its unit.
    if (handles_.size() > before) handles_.pop_back();
  }
  return count;
}

bool USBDevice::open() {
  if (open_) return true;
  // Two answering product ids refuse the open. countUnits has closed what it found, so the loop
  // below registers the unit again.
  if (countUnits() != 1) return false;
  for (const uint32_t productId : kProductIds) {
    // The assignment yields true, which is returned.
    if (findAndRegister(productId)) return open_ = true;
  }
  return false;
}

void USBDevice::close() {
  if (!open_) return;
  // The front handle is the one write and read use; erasing it closes the unit through its
  // destructor.
  if (!handles_.empty()) handles_.erase(handles_.begin());
  open_ = false;
}

bool USBDevice::write(const uint8_t* data, int count) {
  // Example: count 0 gives a piece of 1, so a single zero-length write is sent.
  if (!open_ || handles_.empty() || count < 0) return false;
  tag_usbHandle& unit = *handles_.front();
  // A pipe that reports no packet size takes the packet whole.
  const int piece = unit.outMaxPacketSize ? unit.outMaxPacketSize : std::max(count, 1);
  UsbInterfaceInterface& pipes = *unit.interfaceInterface;
  if (count <= piece)
    return pipes.writePipe(unit.outPipeRef, data, uint32_t(count), timing_.writeTimeoutMs) == kUsbSuccess;
  // Each piece has the full write timeout; the first failure stops, with earlier pieces already
  // sent.
  for (int offset = 0; offset < count; offset += piece) {
    const int size = std::min(piece, count - offset);
    if (pipes.writePipe(unit.outPipeRef, data + offset, uint32_t(size), timing_.writeTimeoutMs) !=
        kUsbSuccess)
      return false;
  }
  return true;
}

bool USBDevice::read(uint8_t* buffer, int count, int* received) {
  if (received) *received = 0;
  if (!open_ || handles_.empty() || count < 0) return false;
  tag_usbHandle& unit = *handles_.front();
  // The same sizing as write, by the in pipe's packet size.
  const int piece = unit.inMaxPacketSize ? unit.inMaxPacketSize : std::max(count, 1);
  if (count <= piece) {
    uint32_t size = uint32_t(count);
    const UsbStatus status =
        unit.interfaceInterface->readPipe(unit.inPipeRef, buffer, size, timing_.readTimeoutMs);
    // The count is clamped in case the layer reports more than was asked.
    if (received) *received = int(std::min<uint32_t>(size, uint32_t(count)));
    return status == kUsbSuccess;
  }
  int got = 0;
  // Example: 1000 bytes over a 512-byte pipe read 512, then ask 488 and get 100; that short packet
  // ends the read with 612 and true.
  while (got < count) {
    const uint32_t asked = uint32_t(std::min(piece, count - got));
    uint32_t size = asked;
    const UsbStatus status =
        unit.interfaceInterface->readPipe(unit.inPipeRef, buffer + got, size, timing_.readTimeoutMs);
    if (status != kUsbSuccess) {
      say("transferData: Readsync Failed, err = %08x\n", unsigned(status));
      return false;
    }
    got += int(std::min(size, asked));
    // Updated after each piece, so on a failure it holds the bytes read before it.
    if (received) *received = got;
    // The unit answers a request with one reply: a short packet ends it.
    if (size < asked) break;
  }
  return true;
}

}  // namespace corvantide

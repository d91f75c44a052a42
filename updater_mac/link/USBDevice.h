// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The macOS-style link: finds the unit under a fixed set of product ids,
// keeps the registry of open units, and moves whole packets over the bulk
// pipes of the first one, split by the pipes' maximum packet sizes.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/PrintfFormat.h"
#include "updater_mac/link/UsbAccess.h"
#include "updater_mac/link/tag_usbHandle.h"

namespace corvantide {

// Every pipe transfer is bounded, so a unit that stops answering cannot hold
// the worker for ever. A read limit applies to each packet of a read.
struct MacLinkTiming {
  uint32_t writeTimeoutMs = 5000;
  uint32_t readTimeoutMs = 500;
};

class USBDevice {
 public:
  static constexpr uint32_t kVendorId = 0x0A67;
  static constexpr std::array<uint32_t, 6> kProductIds = {0x8E00, 0x8F00, 0x8F01, 0x8F10, 0x8F11, 0x8F50};

  // Receives the link's diagnostics; by default they go to standard output.
  using Print = std::function<void(const std::string& text)>;

  explicit USBDevice(UsbAccess& access, Print print = {}, MacLinkTiming timing = {});
  ~USBDevice();
  USBDevice(const USBDevice&) = delete;
  USBDevice& operator=(const USBDevice&) = delete;

  // The number of product ids under which a unit could be opened and set up.
  // Leaves the registry as it found it.
  int countUnits();
  // Opens the link when exactly one product id answers; true at once when open.
  bool open();
  void close();
  bool isOpen() const { return open_; }
  // Whole packets over the first registered unit; false at once when closed.
  bool write(const uint8_t* data, int count);
  bool read(uint8_t* buffer, int count, int* received = nullptr);

  const std::vector<std::unique_ptr<tag_usbHandle>>& registry() const { return handles_; }

 private:
  bool findAndRegister(uint32_t productId);
  bool registerService(UsbObject service);
  bool setUpInterface(std::unique_ptr<UsbDeviceInterface>& device);
  bool isRegistered(uint32_t locationId) const;
  void say(const char* format, ...) CORVANTIDE_PRINTF_FORMAT(2, 3);

  UsbAccess& access_;
  Print print_;
  MacLinkTiming timing_;
  std::vector<std::unique_ptr<tag_usbHandle>> handles_;
  bool open_ = false;
};

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/links/LibusbScan.h"

#include <libusb.h>

#include <algorithm>
#include <cstddef>

#include "engine/links/Cbulksub.h"

namespace corvantide {

void ScanLibusb(UnitScan& scan) {
  // This is set before init, so a libusb build reports itself even when init fails;
  // libusbAvailable is set only after init succeeds.
  scan.libusbBuilt = true;
  libusb_context* context = nullptr;
  if (libusb_init(&context) != 0) return;
  scan.libusbAvailable = true;
  libusb_device** devices = nullptr;
  // A negative count (an error) skips the loop and the free.
  const std::ptrdiff_t count = libusb_get_device_list(context, &devices);
  for (std::ptrdiff_t i = 0; i < count; ++i) {
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(devices[i], &descriptor) != 0) continue;
    if (descriptor.idVendor != Cbulksub::kVendorId || descriptor.idProduct != Cbulksub::kProductId) continue;
    scan.libusb.push_back({libusb_get_bus_number(devices[i]), libusb_get_device_address(devices[i])});
  }
  if (count >= 0) libusb_free_device_list(devices, 1);
  libusb_exit(context);
  // Bus-then-address order matches Cbulksub's choice of unit, so the first entry is the unit that
  // link opens.
  std::sort(scan.libusb.begin(), scan.libusb.end(), [](const LibusbUnit& a, const LibusbUnit& b) {
    return std::pair(a.bus, a.address) < std::pair(b.bus, b.address);
  });
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_mac/link/MacBulkLink.h"

namespace corvantide {

// Maps the registry's answer onto link codes: kLinkNoDevice while the registry is closed,
// otherwise kLinkDone or kLinkFailed.
int MacBulkLink::write(const uint8_t* data, int count) {
  if (!usb_.isOpen()) return kLinkNoDevice;
  return usb_.write(data, count) ? kLinkDone : kLinkFailed;
}

// delivered is zeroed first so the closed-link path reports 0; an open read sets it, even on a
// failure part way.
int MacBulkLink::read(uint8_t* buffer, int count, int& delivered) {
  delivered = 0;
  if (!usb_.isOpen()) return kLinkNoDevice;
  return usb_.read(buffer, count, &delivered) ? kLinkDone : kLinkFailed;
}

// The lambda holds the registry by reference, so the registry must outlive the factory and its
// links.
LinkFactory makeMacLinks(USBDevice& usb) {
  return [&usb] {
    std::vector<std::unique_ptr<BulkLink>> links;
    links.push_back(std::make_unique<MacBulkLink>(usb));
    return links;
  };
}

}  // namespace corvantide

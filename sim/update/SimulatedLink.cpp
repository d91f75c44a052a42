// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/update/SimulatedLink.h"

namespace corvantide::sim {

bool SimulatedLink::open() {
  // Reflects the plugged state only at open time. A later unplug shows as failing writes and
  // reads, while isOpen stays true.
  open_ = unit_.pluggedIn();
  return open_;
}

int SimulatedLink::write(const uint8_t* data, int count) {
  if (!open_) return kLinkNoDevice;
  return unit_.hostWrite(data, count) ? kLinkDone : kLinkFailed;
}

int SimulatedLink::read(uint8_t* buffer, int count, int& delivered) {
  delivered = 0;
  if (!open_) return kLinkNoDevice;
  const int size = unit_.hostRead(buffer, count);
  // No reply pending (0) and unplugged (-1) both fail. delivered stays 0 in either case.
  if (size <= 0) return kLinkFailed;
  delivered = size;
  return kLinkDone;
}

LinkFactory SimulatedLinkFactory(UpdateModeUnit& unit) {
  // Captures the unit by reference. Each call returns a fresh list holding one new link.
  return [&unit] {
    std::vector<std::unique_ptr<BulkLink>> links;
    links.push_back(std::make_unique<SimulatedLink>(unit));
    return links;
  };
}

}  // namespace corvantide::sim

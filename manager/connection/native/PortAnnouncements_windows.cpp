// SPDX-License-Identifier: GPL-3.0-or-later
// Windows tells the device-change window (DeviceChangeWindow) instead.
#include "manager/connection/PortAnnouncements.h"

namespace corvantide {

std::unique_ptr<PortAnnouncements> PortAnnouncements::listen(std::function<void()>) {
  return nullptr;
}

}  // namespace corvantide

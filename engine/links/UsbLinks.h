// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The links a session tries, in order: libusb first (in builds that have
// libusb-1.0), then the unit's own driver (which finds nothing where that
// driver does not exist).
#include "engine/BulkLink.h"

namespace corvantide {

LinkFactory makeUsbLinks(Alert alert);

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's services over the process's registry of the macOS-style link,
// which is made on first use: the first refresh or the first session.
#include "updater_mac/MacUpdateFlow.h"

namespace corvantide {

MacUpdateFlow::Services UsbServices();

}  // namespace corvantide

#pragma once
// The window's services over the process's registry of the macOS-style link,
// which is made on first use: the first refresh or the first session.
#include "updater_mac/MainWindow.h"

namespace corvantide {

MainWindow::Services UsbServices();

}  // namespace corvantide

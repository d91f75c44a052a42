// SPDX-License-Identifier: GPL-3.0-or-later
// No system here announces MIDI device changes: the watch's timer compares
// the port lists instead, and the window is never told anything.
#include "manager/connection/DeviceChangeWindow.h"

namespace corvantide {

DeviceChangeWindow::DeviceChangeWindow(std::function<void()> nodesChanged)
    : nodesChanged_(std::move(nodesChanged)) {}

DeviceChangeWindow::~DeviceChangeWindow() = default;

}  // namespace corvantide

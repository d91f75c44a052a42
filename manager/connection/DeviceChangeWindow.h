// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows: a hidden top-level window of class "MyClass" whose only task is to
// receive the system's device-change broadcast. Broadcasts reach top-level
// windows only, so it is not a message-only window. It belongs to the thread
// that creates it, whose message loop (JUCE's message thread) delivers to it.
// Elsewhere the system broadcasts no MIDI device changes, and the window is
// nothing (native/DeviceChangeWindow_posix.cpp).
#include <functional>

namespace corvantide {

class DeviceChangeWindow {
 public:
  static constexpr const wchar_t* kClassName = L"MyClass";
  static constexpr unsigned kDeviceChange = 0x0219;     // WM_DEVICECHANGE
  static constexpr unsigned kDevNodesChanged = 0x0007;  // DBT_DEVNODES_CHANGED

  // nodesChanged runs on the window's thread for every device-nodes-changed
  // event.
  explicit DeviceChangeWindow(std::function<void()> nodesChanged);
  ~DeviceChangeWindow();
  DeviceChangeWindow(const DeviceChangeWindow&) = delete;
  DeviceChangeWindow& operator=(const DeviceChangeWindow&) = delete;

 private:
  struct Procedure;

  void* window_ = nullptr;
  std::function<void()> nodesChanged_;
};

}  // namespace corvantide

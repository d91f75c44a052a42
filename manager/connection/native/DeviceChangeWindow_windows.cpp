// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>
// The device-change event codes need windows.h first.
#include <dbt.h>

#include "manager/connection/DeviceChangeWindow.h"

namespace corvantide {

// The header's own copies of the message and event codes must equal the system's, or the test in
// handle would never match.
static_assert(DeviceChangeWindow::kDeviceChange == WM_DEVICECHANGE);
static_assert(DeviceChangeWindow::kDevNodesChanged == DBT_DEVNODES_CHANGED);

struct DeviceChangeWindow::Procedure {
  static LRESULT CALLBACK handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE carries the this pointer passed to CreateWindowExW. It is kept in the window's
    // user data so that later messages can find the object. It still falls through to
    // DefWindowProcW so creation goes on.
    if (message == WM_NCCREATE) {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    } else if (message == kDeviceChange && wParam == kDevNodesChanged) {
      if (auto* self = reinterpret_cast<DeviceChangeWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
        self->nodesChanged_();
      return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
};

DeviceChangeWindow::DeviceChangeWindow(std::function<void()> nodesChanged)
    : nodesChanged_(std::move(nodesChanged)) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &Procedure::handle;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kClassName;
  // A second window of the process finds the class registered already.
  RegisterClassExW(&windowClass);
  // A parentless top-level window that is never shown, since device-change broadcasts go to
  // top-level windows. If creation fails, window_ stays null, no change is reported and the
  // destructor skips it.
  window_ = CreateWindowExW(0, kClassName, L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, instance, this);
}

DeviceChangeWindow::~DeviceChangeWindow() {
  if (window_) DestroyWindow(static_cast<HWND>(window_));
}

}  // namespace corvantide

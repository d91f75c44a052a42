// SPDX-License-Identifier: GPL-3.0-or-later
// The system menu of the window's own handle, and the window's messages seen
// first through a subclass procedure: WM_SYSCOMMAND with the entry's command
// opens the About box; everything else goes on to JUCE.
#include "updater_win/gui/WindowMenuAbout.h"

#include <windows.h>
// windows.h first.
#include <commctrl.h>

#include "updater_win/UpdaterInfo.h"

namespace corvantide {

struct WindowMenuAbout::Native {
  HWND window = nullptr;
  std::function<void()> onAbout;
};

namespace {

constexpr UINT_PTR kSubclassId = 0x436f7276;

LRESULT CALLBACK SeeSystemCommands(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR data) {
  // The low four bits of a system command are the system's own.
  if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == WindowMenuAbout::kCommand) {
    auto* native = reinterpret_cast<WindowMenuAbout::Native*>(data);
    if (native->onAbout) native->onAbout();
    return 0;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

WindowMenuAbout::WindowMenuAbout(juce::Component& window, std::function<void()> onAbout)
    : native_(std::make_unique<Native>()) {
  native_->onAbout = std::move(onAbout);
  juce::ComponentPeer* peer = window.getPeer();
  if (peer == nullptr) return;
  HWND handle = static_cast<HWND>(peer->getNativeHandle());
  HMENU menu = GetSystemMenu(handle, FALSE);
  if (menu == nullptr) return;
  const std::wstring text = (juce::String("About ") + kApplicationName + "...").toWideCharPointer();
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, kCommand, text.c_str());
  if (SetWindowSubclass(handle, SeeSystemCommands, kSubclassId, reinterpret_cast<DWORD_PTR>(native_.get()))) {
    native_->window = handle;
  }
}

WindowMenuAbout::~WindowMenuAbout() {
  if (native_->window != nullptr) RemoveWindowSubclass(native_->window, SeeSystemCommands, kSubclassId);
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// On Windows a JUCE window collects its repaints and hands them to the
// system only when the display's vertical blank is signalled (DXGI's
// WaitForVBlank). Where no such signal comes (in Wine, which does not
// implement it, and on displays for which DXGI lists no output, as can
// happen in virtual machines and remote sessions) a window draws its first
// frame, from the system's own paint request, and then never a change.
//
// This watches for the signal on a program's main window. While none comes,
// it hands the pending repaints of every window of the program to the
// system itself, as the signal would, at the display's usual rate; when the
// signal comes (as it does on Linux and on most Windows displays), it only
// looks again once a second.
#include <juce_gui_basics/juce_gui_basics.h>

namespace corvantide {

class RepaintWithoutVBlank : private juce::Timer {
 public:
  explicit RepaintWithoutVBlank(juce::Component& mainWindow);
  ~RepaintWithoutVBlank() override;
  RepaintWithoutVBlank(const RepaintWithoutVBlank&) = delete;
  RepaintWithoutVBlank& operator=(const RepaintWithoutVBlank&) = delete;

 private:
  static constexpr int kFirstLookMs = 100;
  static constexpr int kLookWhileSignalledMs = 1000;
  static constexpr int kStandInHz = 60;

  void timerCallback() override;

  juce::VBlankAttachment vblank_;
  bool signalled_ = false;
  bool standingIn_ = false;
};

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a patch browser asks of the main window, in slot order: show or hide
// the tool bar's Cut and Delete buttons, show the mode selector only while
// the unit is edition 3, repaint the connection panel and both browsers.
// Called on the message thread.

namespace corvantide {

class PatchBrowser_callback {
 public:
  virtual ~PatchBrowser_callback() = default;
  // `show` is whether the browser that calls now shows the computer (Cut and
  // Delete work on bank files only); the window decides with both browsers.
  virtual void showCutAndDeleteButtons(bool show) = 0;
  virtual void updateModeSelector() = 0;
  virtual void repaintPanels() = 0;
};

}  // namespace corvantide

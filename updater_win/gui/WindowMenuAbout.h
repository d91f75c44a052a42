// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entry "About Corvantide Updater..." at the end of the window's system
// menu (after a separator, command 16), which opens the About box. Windows
// only: elsewhere the window manager owns the window menu, and F1 opens the
// About box.
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace corvantide {

class WindowMenuAbout {
 public:
  static constexpr unsigned kCommand = 16;

  // The window must be on the screen; the entry goes with this object.
  WindowMenuAbout(juce::Component& window, std::function<void()> onAbout);
  ~WindowMenuAbout();
  WindowMenuAbout(const WindowMenuAbout&) = delete;
  WindowMenuAbout& operator=(const WindowMenuAbout&) = delete;

  // What the platform keeps.
  struct Native;

 private:
  std::unique_ptr<Native> native_;
};

}  // namespace corvantide

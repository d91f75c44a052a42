// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// JUCE for tests that put windows on an X screen without a window manager.
// JUCE handles the X errors of such a screen (properties of atoms a window
// manager would have made) only in a standalone application; a test is
// taken for one, so that it does too.
#include <juce_gui_basics/juce_gui_basics.h>

namespace corvantide::testkit {

class DesktopSession {
 public:
  DesktopSession() {
    juce::JUCEApplicationBase::createInstance = [] {
      return static_cast<juce::JUCEApplicationBase*>(nullptr);
    };
  }

 private:
  juce::ScopedJuceInitialiser_GUI juce_;
};

}  // namespace corvantide::testkit

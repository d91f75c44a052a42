// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The version display of the main window (90 x 70 in the design space):
// "MANAGER" with the manager's version and "FIRMWARE" with the connected
// unit's (empty while none is connected).
#include <juce_gui_basics/juce_gui_basics.h>

namespace corvantide {

class VersionDisplay : public juce::Component {
 public:
  VersionDisplay();

  void setFirmwareVersion(const juce::String& text);
  const juce::String& firmwareVersion() const { return firmware_; }

  void paint(juce::Graphics& g) override;

 private:
  juce::String firmware_;
};

}  // namespace corvantide

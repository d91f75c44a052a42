// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Select MIDI Device": a modal alert window with the two port lists and an
// "OK" button. Return answers OK (also while a list has the keyboard focus,
// where the arrow keys choose the port); Escape closes the dialog without a
// choice.
#include <juce_gui_basics/juce_gui_basics.h>

#include "manager/connection/MidiDeviceBase.h"

namespace corvantide {

class DeviceChooserDialog : public DeviceChooser {
 public:
  // The dialogs are centred on the owner and drawn with the look; both
  // outlive this object.
  DeviceChooserDialog(juce::Component& owner, juce::LookAndFeel& look) : owner_(owner), look_(look) {}

  void choose(const DeviceChoice& offered, Chosen chosen) override;

 private:
  juce::Component& owner_;
  juce::LookAndFeel& look_;
};

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The connection panel of the main window (148 x 70 in the design space): a
// background picture with the connected unit's edition (148 x 44) and a
// lower strip (148 x 26) that says whether a unit is connected. A click, or
// Space or Return while it has the keyboard focus, opens "Select MIDI
// Device"; the window does that through onClick.
#include <juce_gui_basics/juce_gui_basics.h>

#include "manager/wire/UnitEdition.h"

namespace corvantide {

class ConnectStatePanel : public juce::Button {
 public:
  static constexpr const char* kTooltip = "Connect - Connect to device or change connection.";
  static constexpr int kPictureHeight = 44;
  static constexpr int kStripHeight = 26;

  ConnectStatePanel();

  // The connected unit's edition, kNoEdition when none.
  void setEdition(int edition);
  int edition() const { return edition_; }
  void setConnected(bool connected);
  bool connected() const { return connected_; }
  // Detailed pictures for the large icon set, plain ones for the small.
  void setLargeIcons(bool large);

  void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

 private:
  int edition_ = kNoEdition;
  bool connected_ = false;
  bool large_ = true;
};

}  // namespace corvantide

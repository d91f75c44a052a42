// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The look of the manager's dialogs and message boxes: dark boxes with an
// accent line at the top, the shared font, flat buttons whose keyboard focus
// shows as an accent frame, and JUCE's own title bar in the dialogs' dark
// colours.
#include "manager/gui/looks/ManagerLookAndFeel.h"

namespace corvantide {

class AlertLookAndFeel : public ManagerLookAndFeel {
 public:
  static constexpr uint32_t kBackground = 0xFF2A2C31;

  AlertLookAndFeel();

  void drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                    juce::TextLayout& textLayout) override;
  int getAlertWindowButtonHeight() override;
  juce::Font getAlertWindowTitleFont() override;
  juce::Font getAlertWindowMessageFont() override;
  juce::Font getAlertWindowFont() override;
  void drawDocumentWindowTitleBar(juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                  int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                  bool drawTitleTextOnLeft) override;
};

}  // namespace corvantide

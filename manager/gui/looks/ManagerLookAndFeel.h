// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The manager's default look: JUCE's own look in dark colours, drawn with the
// shared font, with pop-up menus in 0xFF545759 (colour id 0x1000700). The
// main window makes it the default look for as long as it lives; every
// component and every font that does not choose otherwise takes it.
#include <juce_gui_basics/juce_gui_basics.h>

namespace corvantide {

class ManagerLookAndFeel : public juce::LookAndFeel_V4 {
 public:
  static constexpr int kMenuBackgroundId = 0x1000700;  // juce::PopupMenu::backgroundColourId
  static constexpr uint32_t kMenuBackground = 0xFF545759;

  ManagerLookAndFeel();

  juce::Typeface::Ptr getTypefaceForFont(const juce::Font& font) override;
  juce::Font getPopupMenuFont() override;
  juce::Font getComboBoxFont(juce::ComboBox& box) override;
  juce::Font getTextButtonFont(juce::TextButton& button, int buttonHeight) override;
  juce::Font getLabelFont(juce::Label& label) override;
  void drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height) override;
  juce::Rectangle<int> getTooltipBounds(const juce::String& tipText, juce::Point<int> screenPos,
                                        juce::Rectangle<int> parentArea) override;
  void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& background,
                            bool highlighted, bool down) override;
};

// Makes a look the default one while it is in scope, and JUCE's own again
// after; fonts already resolved are looked up again either way.
class ScopedDefaultLook {
 public:
  explicit ScopedDefaultLook(juce::LookAndFeel& look);
  ~ScopedDefaultLook();
  ScopedDefaultLook(const ScopedDefaultLook&) = delete;
  ScopedDefaultLook& operator=(const ScopedDefaultLook&) = delete;
};

}  // namespace corvantide

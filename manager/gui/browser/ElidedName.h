// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names too long for the location menu and box: shortened in the middle with
// an ellipsis, so that both the start and the end (the extension) show, and
// in the menu the whole name in the item's tooltip.
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace corvantide {

// `text` when it fits `maxWidth` in `font`; otherwise its start, an ellipsis
// and its end, as many characters as fit, the start taking the odd one.
juce::String elideMiddle(const juce::String& text, const juce::Font& font, float maxWidth);

// A menu item whose name was shortened: drawn as the look and feel draws a
// plain item with the shortened text, the whole name in its tooltip. The
// tooltip shows while the pointer rests on it, the menu being a window of
// its own where the main window's tooltips do not reach.
class ElidedNameItem : public juce::PopupMenu::CustomComponent, public juce::TooltipClient {
 public:
  // `standardHeight`: the height of the menu's other items (0: the look and
  // feel's own).
  ElidedNameItem(juce::String shown, juce::String fullName, int standardHeight);
  ~ElidedNameItem() override;

  const juce::String& shown() const { return shown_; }
  juce::String getTooltip() override { return fullName_; }

  void getIdealSize(int& idealWidth, int& idealHeight) override;
  void paint(juce::Graphics& g) override;
  void mouseEnter(const juce::MouseEvent& e) override;
  void mouseExit(const juce::MouseEvent& e) override;

 private:
  juce::String shown_;
  juce::String fullName_;
  int standardHeight_;
  std::unique_ptr<juce::TooltipWindow> tooltip_;
};

}  // namespace corvantide

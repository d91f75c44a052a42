// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The updaters' own buttons: the system's button frame for the button's
// state, the area inside it inset and filled dark, and the caption centred
// in white. The Windows-style window draws the classic bevelled frame with a
// 2-pixel inset; the macOS-style one a rounded bezel with a 3-point inset.
// The caption is centred on the dark fill, descenders included, so that no
// letter runs over its edge. Return and Space press a focused button.
#include <juce_gui_basics/juce_gui_basics.h>

namespace corvantide {

// 0x43, 0x19, 0x0F in both windows.
inline const juce::Colour kDarkButtonFill(0x43, 0x19, 0x0F);

struct DarkButtonLook {
  enum class Frame { Bevel, Bezel };
  Frame frame = Frame::Bevel;
  int inset = 2;
  juce::Font font;
};

class DarkButton final : public juce::Button {
 public:
  DarkButton(const juce::String& caption, DarkButtonLook look);

  // The button Return presses in its window when no other button has the
  // keyboard focus: it gets a dark outline, as a default button does.
  void setDefault(bool isDefault);
  bool isDefault() const { return default_; }

  // Where the caption is drawn: the dark fill.
  juce::Rectangle<int> fillArea() const { return getLocalBounds().reduced(look_.inset); }

  bool keyPressed(const juce::KeyPress& key) override;
  void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

 private:
  void paintBevel(juce::Graphics& g, juce::Rectangle<int> area, bool down) const;
  void paintBezel(juce::Graphics& g, juce::Rectangle<float> area, bool down) const;

  DarkButtonLook look_;
  bool default_ = false;
};

}  // namespace corvantide

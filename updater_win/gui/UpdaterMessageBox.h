// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Windows-style updater's message box: the background picture, one
// centred text in white, or in orange when it reports an error, and either
// "OK" or "Continue" and "Exit". OK and Continue answer 0; Exit, Escape and
// the close box answer 1.
#include <juce_gui_basics/juce_gui_basics.h>

#include "updater_widgets/BoxWindow.h"
#include "updater_widgets/DarkButton.h"

namespace corvantide {

class UpdaterMessageBox final : public BoxContent {
 public:
  static constexpr int kContinue = 0;  // OK or Continue
  static constexpr int kExit = 1;

  UpdaterMessageBox(const juce::String& text, bool errorColour, bool choice);

  int cancelAnswer() const override { return kExit; }
  juce::Component* defaultButton() override { return &ok_; }
  void paint(juce::Graphics& g) override;
  void resized() override;

  const juce::String& text() const { return text_; }
  juce::Colour textColour() const { return colour_; }
  // "OK" or "Continue"; and "Exit", visible with the choice.
  DarkButton& okButton() { return ok_; }
  DarkButton& exitButton() { return exit_; }

 private:
  juce::String text_;
  juce::Colour colour_;
  DarkButton ok_;
  DarkButton exit_;
};

}  // namespace corvantide

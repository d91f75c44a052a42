// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Windows-style updater's message box: the background picture, one
// centred text in white, or in orange when it reports an error, and either
// "OK" or "Continue" and "Exit". OK and Continue answer 0; Exit, Escape and
// the close box answer 1. In a question Exit is the default button: a stray
// Return must not go on with an unchecked unit.
#include <juce_gui_basics/juce_gui_basics.h>

#include "updater_widgets/BoxWindow.h"
#include "updater_widgets/DarkButton.h"

namespace corvantide {

class UpdaterMessageBox final : public BoxContent {
 public:
  static constexpr int kContinue = 0;  // OK or Continue
  static constexpr int kExit = 1;

  enum class Buttons {
    Ok,
    ContinueExit,
    // Asked before a running update is stopped: "Continue updating" answers
    // kContinue and is the default, as are Escape and the close box; "Stop"
    // answers kExit.
    ContinueUpdatingStop,
  };

  UpdaterMessageBox(const juce::String& text, bool errorColour, bool choice)
      : UpdaterMessageBox(text, errorColour, choice ? Buttons::ContinueExit : Buttons::Ok) {}
  UpdaterMessageBox(const juce::String& text, bool errorColour, Buttons buttons);

  int cancelAnswer() const override { return buttons_ == Buttons::ContinueUpdatingStop ? kContinue : kExit; }
  juce::Component* defaultButton() override { return buttons_ == Buttons::ContinueExit ? &exit_ : &ok_; }
  void paint(juce::Graphics& g) override;
  void resized() override;

  const juce::String& text() const { return text_; }
  juce::Colour textColour() const { return colour_; }
  // "OK" or "Continue"; and "Exit", visible with the choice.
  DarkButton& okButton() { return ok_; }
  DarkButton& exitButton() { return exit_; }

 private:
  Buttons buttons_;
  juce::String text_;
  juce::Colour colour_;
  DarkButton ok_;
  DarkButton exit_;
};

}  // namespace corvantide

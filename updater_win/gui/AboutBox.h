// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About box: the program's icon and its version text
// ("Corvantide Updater Version 2.1.0") in white on the background picture,
// and an "OK" button drawn like the window's buttons.
#include <juce_gui_basics/juce_gui_basics.h>

#include "updater_widgets/BoxWindow.h"
#include "updater_widgets/DarkButton.h"

namespace corvantide {

class AboutBox final : public BoxContent {
 public:
  AboutBox(const juce::String& versionText, std::unique_ptr<juce::Drawable> icon);

  int cancelAnswer() const override { return 0; }
  juce::Component* defaultButton() override { return &ok_; }
  void paint(juce::Graphics& g) override;
  void resized() override;

  const juce::String& versionText() const { return versionText_; }
  DarkButton& okButton() { return ok_; }

 private:
  juce::String versionText_;
  std::unique_ptr<juce::Drawable> icon_;
  DarkButton ok_;
};

}  // namespace corvantide

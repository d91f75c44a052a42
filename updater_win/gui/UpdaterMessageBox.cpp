// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_win/gui/UpdaterMessageBox.h"

#include "updater_widgets/UpdaterFont.h"
#include "updater_win/gui/UpdateWindowLook.h"

namespace corvantide {

namespace Look = UpdateWindowLook;

UpdaterMessageBox::UpdaterMessageBox(const juce::String& text, bool errorColour, bool choice)
    : text_(text),
      colour_(errorColour ? Look::kOrange : juce::Colours::white),
      ok_(choice ? "Continue" : "OK", Look::boxButtons()),
      exit_("Exit", Look::boxButtons()) {
  ok_.setDefault(true);
  ok_.onClick = [this] { answer(kContinue); };
  exit_.onClick = [this] { answer(kExit); };
  addAndMakeVisible(ok_);
  addChildComponent(exit_);
  exit_.setVisible(choice);
  setSize(520, 210);
}

void UpdaterMessageBox::paint(juce::Graphics& g) {
  Look::paintBackground(g, getLocalBounds().toFloat());
  g.setColour(colour_);
  g.setFont(UpdaterFont::boxes(Look::kFontHeight));
  g.drawFittedText(text_, getLocalBounds().reduced(24, 0).withTrimmedTop(16).withTrimmedBottom(70),
                   juce::Justification::centred, 4, 1.0f);
}

void UpdaterMessageBox::resized() {
  constexpr int width = 150, height = 36, gap = 24;
  const int y = getHeight() - height - 22;
  if (exit_.isVisible()) {
    const int x = (getWidth() - 2 * width - gap) / 2;
    ok_.setBounds(x, y, width, height);
    exit_.setBounds(x + width + gap, y, width, height);
  } else {
    ok_.setBounds((getWidth() - width) / 2, y, width, height);
  }
}

}  // namespace corvantide

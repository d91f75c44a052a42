// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_win/gui/AboutBox.h"

#include "updater_widgets/UpdaterFont.h"
#include "updater_win/gui/UpdateWindowLook.h"

namespace corvantide {

namespace Look = UpdateWindowLook;

// OK is the default button and answers 0, the same value as cancelAnswer, so closing the box any
// other way reports the same answer.
AboutBox::AboutBox(const juce::String& versionText, std::unique_ptr<juce::Drawable> icon)
    : versionText_(versionText), icon_(std::move(icon)), ok_("OK", Look::boxButtons()) {
  ok_.setDefault(true);
  ok_.onClick = [this] { answer(0); };
  addAndMakeVisible(ok_);
  setSize(480, 180);
}

void AboutBox::paint(juce::Graphics& g) {
  Look::paintBackground(g, getLocalBounds().toFloat());
  // Icon and text sit side by side: the text starts at 112, which is the icon's 28 + 64 plus a gap
  // of 20, and getWidth() - 136 leaves 24 on the right (344 wide in the 480-pixel box).
  const juce::Rectangle<int> iconArea(28, 36, 64, 64);
  if (icon_ != nullptr) {
    icon_->drawWithin(g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
  }
  g.setColour(juce::Colours::white);
  g.setFont(UpdaterFont::boxes(Look::kFontHeight));
  g.drawFittedText(versionText_, juce::Rectangle<int>(112, 36, getWidth() - 136, 64),
                   juce::Justification::centredLeft, 2, 1.0f);
}

void AboutBox::resized() {
  // 150 by 36, 28 from the right and 22 from the bottom: at 480 by 180 that is x 302, y 122.
  ok_.setBounds(getWidth() - 150 - 28, getHeight() - 36 - 22, 150, 36);
}

}  // namespace corvantide

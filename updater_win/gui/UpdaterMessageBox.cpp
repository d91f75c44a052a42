// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_win/gui/UpdaterMessageBox.h"

#include "updater_widgets/UpdaterFont.h"
#include "updater_win/gui/UpdateWindowLook.h"

namespace corvantide {

namespace Look = UpdateWindowLook;

namespace {

// The first button's title for each kind of box; Buttons::Ok, and any value without its own case,
// gets "OK".
const char* OkTitle(UpdaterMessageBox::Buttons buttons) {
  switch (buttons) {
    case UpdaterMessageBox::Buttons::ContinueExit:
      return "Continue";
    case UpdaterMessageBox::Buttons::ContinueUpdatingStop:
      return "Continue updating";
    default:
      return "OK";
  }
}

}  // namespace

UpdaterMessageBox::UpdaterMessageBox(const juce::String& text, bool errorColour, Buttons buttons)
    : buttons_(buttons),
      text_(text),
      colour_(errorColour ? Look::kOrange : juce::Colours::white),
      ok_(OkTitle(buttons), Look::boxButtons()),
      exit_(buttons == Buttons::ContinueUpdatingStop ? "Stop" : "Exit", Look::boxButtons()) {
  // The second button is built for every box but shown only when there is a choice; resized() lays
  // out by that visibility.
  const bool choice = buttons != Buttons::Ok;
  // defaultButton() names exactly one of the two buttons: Exit in a ContinueExit question, the
  // first button otherwise.
  ok_.setDefault(defaultButton() == &ok_);
  exit_.setDefault(defaultButton() == &exit_);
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
  // The text sits 24 pixels in from each side, below a 16-pixel top margin and above the 70 pixels
  // kept for the buttons, on at most 6 lines with no horizontal squeeze.
  g.drawFittedText(text_, getLocalBounds().reduced(24, 0).withTrimmedTop(16).withTrimmedBottom(70),
                   juce::Justification::centred, 6, 1.0f);
}

void UpdaterMessageBox::resized() {
  constexpr int height = 36, gap = 24;
  // The stop question's longer "Continue updating" title needs the wider buttons.
  const int width = buttons_ == Buttons::ContinueUpdatingStop ? 210 : 150;
  const int y = getHeight() - height - 22;
  if (exit_.isVisible()) {
    // A pair is centred together: at width 150 in the 520-pixel box, x = (520 - 300 - 24) / 2 =
    // 98, and the second button starts at 98 + 174 = 272.
    const int x = (getWidth() - 2 * width - gap) / 2;
    ok_.setBounds(x, y, width, height);
    exit_.setBounds(x + width + gap, y, width, height);
  } else {
    ok_.setBounds((getWidth() - width) / 2, y, width, height);
  }
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_mac/gui/MacAlert.h"

#include "files/PathForDisplay.h"

#include "updater_mac/gui/MacWindowLook.h"
#include "updater_widgets/UpdaterFont.h"

namespace corvantide {

namespace Look = MacWindowLook;

namespace {

// The text column starts at kTextX, to the right of the 56-point icon drawn at x 24. The text
// width used in both the constructor and paint is 460 - 100 - 24 = 336 points.
constexpr int kWidth = 460, kIconSize = 56, kTextX = 100, kButtonWidth = 110, kButtonHeight = 28;
// An alert keeps a normal size: a longer text is cut at the bottom.
constexpr int kMostTextHeight = 300;

// A Warning style draws a filled, round-cornered yellow triangle with a "!" in it. Every other
// style draws a circle in the bar colour with an "i" in it.
void PaintIcon(juce::Graphics& g, juce::Rectangle<float> area, AlertStyle style) {
  if (style == AlertStyle::Warning) {
    juce::Path triangle;
    triangle.addTriangle(area.getCentreX(), area.getY(), area.getRight(), area.getBottom(), area.getX(),
                         area.getBottom());
    g.setColour(juce::Colour(0xFFFFC62A));
    g.fillPath(triangle);
    g.strokePath(triangle,
                 juce::PathStrokeType(6.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour(juce::Colours::black.withAlpha(0.8f));
    g.setFont(UpdaterFont::points(30.0f));
    // The top quarter of the area is trimmed so the "!" is centred lower, in the wider part of the
    // triangle.
    g.drawText("!", area.withTrimmedTop(area.getHeight() * 0.25f), juce::Justification::centred);
  } else {
    g.setColour(Look::kBarFill);
    g.fillEllipse(area);
    g.setColour(juce::Colours::white);
    g.setFont(UpdaterFont::points(32.0f));
    g.drawText("i", area, juce::Justification::centred);
  }
}

}  // namespace

MacAlert::MacAlert(const AlertRequest& request)
    : request_(request),
      message_(juce::String::fromUTF8(DisplayText(request.message).c_str())),
      informative_(juce::String::fromUTF8(DisplayText(request.informativeText).c_str())) {
  std::vector<std::string> titles = request_.buttons;
  if (titles.empty()) titles.push_back("OK");
  for (size_t i = 0; i < titles.size(); ++i) {
    auto button = std::make_unique<DarkButton>(titles[i], Look::customButton());
    // Each button captures its own index, and answer() reports that index. The first button given
    // is answer 0, which is also what Escape and the close box return through cancelAnswer().
    button->onClick = [this, i] { answer(static_cast<int>(i)); };
    addAndMakeVisible(*button);
    buttons_.push_back(std::move(button));
  }
  buttons_.front()->setDefault(true);
  // Tab from the default button goes left, in the order given.
  for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setExplicitFocusOrder(static_cast<int>(i + 1));
  const juce::Font message = Look::textFont();
  const juce::Font informative = UpdaterFont::points(13.0f);
  const int textWidth = kWidth - kTextX - 24;
  // This gives the height of the text when it is wrapped to 336 points, plus an 8-point gap. An
  // empty text adds nothing, so an alert with only a message does not keep an empty gap below it.
  const auto lines = [textWidth](const juce::String& text, const juce::Font& font) {
    if (text.isEmpty()) return 0;
    juce::GlyphArrangement glyphs;
    glyphs.addJustifiedText(font, text, 0.0f, 0.0f, static_cast<float>(textWidth), juce::Justification::left);
    return static_cast<int>(glyphs.getBoundingBox(0, -1, true).getHeight()) + 8;
  };
  const int textHeight = lines(message_, message) + lines(informative_, informative);
  // The height is the larger of the icon row (56 + 40) and the capped text (plus 40), followed by
  // the button row (28 + 28). For example, with 100 points of text: max(96, 140) + 56 = 196. With
  // 500 points of text the cap gives 300 + 40 + 56 = 396.
  setSize(kWidth, std::max(kIconSize + 40, std::min(textHeight, kMostTextHeight) + 40) + kButtonHeight + 28);
}

void MacAlert::paint(juce::Graphics& g) {
  g.fillAll(Look::kAlertBackground);
  PaintIcon(g, juce::Rectangle<float>(24.0f, 22.0f, kIconSize, kIconSize), request_.style);
  // The text box ends above the button row, and the clip cuts off any text taller than the height
  // the constructor allowed.
  juce::Rectangle<int> text(kTextX, 22, getWidth() - kTextX - 24, getHeight() - 22 - kButtonHeight - 28);
  g.reduceClipRegion(text);
  g.setColour(juce::Colours::black);
  g.setFont(Look::textFont());
  juce::GlyphArrangement glyphs;
  // addJustifiedText takes the baseline of the first line, so the ascent is added to put the top
  // of the text at y 22.
  glyphs.addJustifiedText(Look::textFont(), message_, static_cast<float>(text.getX()),
                          static_cast<float>(text.getY()) + Look::textFont().getAscent(),
                          static_cast<float>(text.getWidth()), juce::Justification::left);
  glyphs.draw(g);
  // The informative text starts 8 points below the message's bottom, the same gap the constructor
  // measured with.
  const float below = glyphs.getBoundingBox(0, -1, true).getBottom() + 8.0f;
  // With no informative text, only the message is drawn.
  if (informative_.isEmpty()) return;
  const juce::Font informative = UpdaterFont::points(13.0f);
  juce::GlyphArrangement details;
  details.addJustifiedText(
      informative, informative_, static_cast<float>(text.getX()),
      (message_.isEmpty() ? static_cast<float>(text.getY()) : below) + informative.getAscent(),
      static_cast<float>(text.getWidth()), juce::Justification::left);
  g.setColour(juce::Colours::black.withAlpha(0.85f));
  details.draw(g);
}

void MacAlert::resized() {
  int right = getWidth() - 20;
  for (const auto& button : buttons_) {
    // The buttons are laid out right to left in the order given, 110 wide with 12-point gaps and
    // 18 points above the bottom edge. At width 460, the first button is at x 330, the second at
    // 208 and the third at 86.
    button->setBounds(right - kButtonWidth, getHeight() - kButtonHeight - 18, kButtonWidth, kButtonHeight);
    right -= kButtonWidth + 12;
  }
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/looks/AlertLookAndFeel.h"

#include "manager/gui/looks/ManagerColours.h"
#include "manager/gui/looks/SharedFont.h"

namespace corvantide {
namespace {

using namespace ManagerColours;

// Height in pixels of the accent band along the alert's top edge.
constexpr float kAccentLine = 3.0f;

// A rounded triangle with an exclamation mark cut out of it.
void drawWarningSign(juce::Graphics& g, juce::Rectangle<float> area) {
  juce::Path triangle;
  // The apex is at the top centre and the base lies along the bottom. The corners are rounded by
  // 8% of the width.
  triangle.addTriangle(area.getCentreX(), area.getY(), area.getRight(), area.getBottom(), area.getX(),
                       area.getBottom());
  triangle = triangle.createPathWithRoundedCorners(area.getWidth() * 0.08f);
  // Sizes follow the area's width and height. In the 46×40 area used below, the stroke is about
  // 4.1, the bar runs from 36% to 70% of the height, and the dot at 77% is about 5 wide.
  const float stroke = area.getWidth() * 0.09f;
  const float x = area.getCentreX();
  juce::Path mark;
  mark.addRoundedRectangle(x - stroke / 2, area.getY() + area.getHeight() * 0.36f, stroke,
                           area.getHeight() * 0.34f, stroke / 2);
  mark.addEllipse(x - stroke * 0.6f, area.getY() + area.getHeight() * 0.77f, stroke * 1.2f, stroke * 1.2f);
  g.setColour(juce::Colour(kAccent));
  g.fillPath(triangle);
  // The mark is filled in the dialog background colour over the triangle, which is why it reads as
  // cut out.
  g.setColour(juce::Colour(AlertLookAndFeel::kBackground));
  g.fillPath(mark);
}

}  // namespace

AlertLookAndFeel::AlertLookAndFeel() {
  setColour(juce::AlertWindow::backgroundColourId, juce::Colour(kBackground));
  setColour(juce::AlertWindow::textColourId, juce::Colour(kText));
  setColour(juce::AlertWindow::outlineColourId, juce::Colour(kOutline));
  setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF3A3D43));
  setColour(juce::TextButton::textColourOffId, juce::Colour(kText));
  setColour(juce::TextButton::textColourOnId, juce::Colour(kText));
  setColour(juce::TextEditor::backgroundColourId, juce::Colour(0xFF1E2024));
  setColour(juce::TextEditor::outlineColourId, juce::Colour(kOutline));
  setColour(juce::TextEditor::focusedOutlineColourId, juce::Colour(kAccent));
  setColour(juce::ProgressBar::backgroundColourId, juce::Colour(0xFFFFFFFF));
}

void AlertLookAndFeel::drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert,
                                    const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout) {
  // Square corners: a window on a screen without a compositor shows black
  // where rounded corners would leave it unpainted.
  const auto bounds = alert.getLocalBounds().toFloat();
  // Order matters: background first, then the accent band over its top, then the outline frame
  // over both.
  g.setColour(alert.findColour(juce::AlertWindow::backgroundColourId));
  g.fillRect(bounds);
  g.setColour(juce::Colour(kAccent));
  g.fillRect(bounds.withHeight(kAccentLine));
  g.setColour(alert.findColour(juce::AlertWindow::outlineColourId));
  g.drawRect(bounds, 1.0f);

  int iconSpace = 0;
  // Only warning alerts draw an icon; all other alerts keep the full width of textArea for text.
  if (alert.getAlertType() == juce::MessageBoxIconType::WarningIcon) {
    constexpr int kIconWidth = 80;
    // The sign sits at a fixed place inside the 80-pixel column that shifts the text right.
    drawWarningSign(g, juce::Rectangle<float>(18.0f, 26.0f, 46.0f, 40.0f));
    iconSpace = kIconWidth;
  }
  g.setColour(alert.findColour(juce::AlertWindow::textColourId));
  // The text top is fixed at 24, whatever textArea's y is. Its height leaves room for the buttons
  // plus 20: a 200-high alert gets 200−32−20 = 148.
  const juce::Rectangle<int> text(textArea.getX() + iconSpace, 24, textArea.getWidth() - iconSpace,
                                  alert.getHeight() - getAlertWindowButtonHeight() - 20);
  textLayout.draw(g, text.toFloat());
}

// The text area height above also subtracts this 32.
int AlertLookAndFeel::getAlertWindowButtonHeight() {
  return 32;
}

juce::Font AlertLookAndFeel::getAlertWindowTitleFont() {
  return SharedFont::font(18.0f, true);
}

juce::Font AlertLookAndFeel::getAlertWindowMessageFont() {
  return SharedFont::font(15.0f);
}

juce::Font AlertLookAndFeel::getAlertWindowFont() {
  return SharedFont::font(14.0f);
}

void AlertLookAndFeel::drawDocumentWindowTitleBar(juce::DocumentWindow& window, juce::Graphics& g, int w,
                                                  int h, int titleSpaceX, int titleSpaceW, const juce::Image*,
                                                  bool) {
  // The bar is drawn 35% darker than the window, with a 2-pixel accent line at the bottom that the
  // title text stays above.
  g.setColour(window.getBackgroundColour().darker(0.35f));
  g.fillRect(0, 0, w, h);
  g.setColour(juce::Colour(kAccent));
  g.fillRect(0, h - 2, w, 2);
  g.setColour(juce::Colour(kText));
  // Title text is 58% of the bar height and bold: a 30-pixel bar gives 17.4. The icon and
  // left-alignment flag are ignored, so the title is always drawn at the left.
  g.setFont(SharedFont::font(static_cast<float>(h) * 0.58f, true));
  g.drawText(window.getName(), titleSpaceX + 4, 0, titleSpaceW - 4, h - 2, juce::Justification::centredLeft,
             true);
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/looks/ManagerLookAndFeel.h"

#include "manager/gui/looks/ManagerColours.h"
#include "manager/gui/looks/SharedFont.h"
#include "window_fonts/EmbeddedTypeface.h"

namespace corvantide {
namespace {

using namespace ManagerColours;

// In JUCE's ColourScheme order: window, widget, menu, outline, text, fill, highlighted text
// (white), highlighted fill (accent), menu text.
juce::LookAndFeel_V4::ColourScheme darkScheme() {
  return {kWindow, kPanel, kMenu, kOutline, kText, kAccent, 0xFFFFFFFF, kAccent, kText};
}

constexpr float kTooltipTextHeight = 13.0f;

// getTooltipBounds and drawTooltip both build this layout, so the box that is measured is the box
// that is drawn. Lines are balanced to at most 420 wide.
juce::TextLayout tooltipLayout(const juce::String& text) {
  juce::AttributedString s;
  s.setJustification(juce::Justification::centredLeft);
  s.append(text, SharedFont::font(kTooltipTextHeight), juce::Colour(kText));
  juce::TextLayout layout;
  layout.createLayoutWithBalancedLineLengths(s, 420.0f);
  return layout;
}

}  // namespace

ManagerLookAndFeel::ManagerLookAndFeel() : juce::LookAndFeel_V4(darkScheme()) {
  setColour(kMenuBackgroundId, juce::Colour(kMenuBackground));
  setColour(juce::PopupMenu::highlightedBackgroundColourId, juce::Colour(kAccent));
  setColour(juce::ComboBox::backgroundColourId, juce::Colour(kPanel));
  setColour(juce::ComboBox::outlineColourId, juce::Colour(kOutline));
  setColour(juce::ComboBox::focusedOutlineColourId, juce::Colour(kAccent));
  setColour(juce::TextButton::buttonColourId, juce::Colour(kPanel));
  setColour(juce::TooltipWindow::backgroundColourId, juce::Colour(0xFF101113));
  setColour(juce::TooltipWindow::outlineColourId, juce::Colour(kOutline));
  setColour(juce::TooltipWindow::textColourId, juce::Colour(kText));
  setColour(juce::ProgressBar::foregroundColourId, juce::Colour(kAccent));
}

// The default sans-serif font comes from SharedFont. Any other typeface name first has the system
// fonts read, then goes to JUCE's own lookup.
juce::Typeface::Ptr ManagerLookAndFeel::getTypefaceForFont(const juce::Font& font) {
  if (font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
    return SharedFont::typefaceFor(font);
  EmbeddedTypeface::readSystemFonts();
  return juce::LookAndFeel_V4::getTypefaceForFont(font);
}

juce::Font ManagerLookAndFeel::getPopupMenuFont() {
  return SharedFont::font(15.0f);
}

juce::Font ManagerLookAndFeel::getComboBoxFont(juce::ComboBox& box) {
  // The font is 60% of the box height, capped at 15: a 20-pixel box gives 12, a 30-pixel box gives
  // 15.
  return SharedFont::font(juce::jmin(15.0f, static_cast<float>(box.getHeight()) * 0.6f));
}

juce::Font ManagerLookAndFeel::getTextButtonFont(juce::TextButton&, int buttonHeight) {
  return SharedFont::font(juce::jmin(15.0f, static_cast<float>(buttonHeight) * 0.6f), true);
}

juce::Font ManagerLookAndFeel::getLabelFont(juce::Label& label) {
  const juce::Font font = label.getFont();
  // Keeps the label's height and boldness but always uses the shared typeface.
  return SharedFont::font(font.getHeight(), font.isBold());
}

juce::Rectangle<int> ManagerLookAndFeel::getTooltipBounds(const juce::String& tipText,
                                                          juce::Point<int> screenPos,
                                                          juce::Rectangle<int> parentArea) {
  const auto layout = tooltipLayout(tipText);
  // The 18 and 12 of padding equal the reduced(9, 6) margins that drawTooltip draws inside.
  const int w = static_cast<int>(layout.getWidth() + 18.0f);
  const int h = static_cast<int>(layout.getHeight() + 12.0f);
  // The tooltip opens toward the centre of parentArea and is then pulled inside it. For example,
  // with a 1920-wide parent, the pointer at x=1500 and w=200, it lands at x=1288, left of the
  // pointer.
  return juce::Rectangle<int>(
             screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24,
             screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6, w, h)
      .constrainedWithin(parentArea);
}

void ManagerLookAndFeel::drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height) {
  const auto bounds = juce::Rectangle<int>(width, height).toFloat();
  // A window of its own: square, so that no corner is left unpainted.
  g.setColour(findColour(juce::TooltipWindow::backgroundColourId));
  g.fillRect(bounds);
  g.setColour(findColour(juce::TooltipWindow::outlineColourId));
  g.drawRect(bounds, 1.0f);
  tooltipLayout(text).draw(g, bounds.reduced(9.0f, 6.0f));
}

void ManagerLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button,
                                              const juce::Colour& background, bool highlighted, bool down) {
  // Inset by half a pixel so that the 1-pixel frame falls inside the bounds. The corner radius is
  // at most 5, or a quarter of the height: 16 high gives 4.
  const auto bounds = button.getLocalBounds().toFloat().reduced(0.5f);
  const float corner = juce::jmin(5.0f, bounds.getHeight() * 0.25f);
  auto fill = background;
  // Pressed (0.25) wins over hovered (0.12). A disabled button then has its alpha halved on top of
  // that.
  if (down)
    fill = fill.brighter(0.25f);
  else if (highlighted)
    fill = fill.brighter(0.12f);
  if (!button.isEnabled()) fill = fill.withMultipliedAlpha(0.5f);
  g.setColour(fill);
  g.fillRoundedRectangle(bounds, corner);
  // Keyboard focus shows as a 2-pixel accent frame instead of the 1-pixel outline.
  const bool focused = button.hasKeyboardFocus(false);
  g.setColour(focused ? juce::Colour(kAccent) : juce::Colour(kOutline));
  g.drawRoundedRectangle(bounds, corner, focused ? 2.0f : 1.0f);
}

ScopedDefaultLook::ScopedDefaultLook(juce::LookAndFeel& look) {
  // The cache is cleared so that typefaces resolved under the previous look are not reused. System
  // fonts are deferred only when the new look is a ManagerLookAndFeel.
  juce::LookAndFeel::setDefaultLookAndFeel(&look);
  juce::Typeface::clearTypefaceCache();
  SharedFont::deferSystemFonts(dynamic_cast<ManagerLookAndFeel*>(&look) != nullptr);
}

ScopedDefaultLook::~ScopedDefaultLook() {
  // JUCE's own look asks the system for every font; a program whose message
  // loop was told to stop draws none again.
  SharedFont::deferSystemFonts(false);
  // The system fonts are read only when there is no message manager or its loop has not been told
  // to stop. The default look is then reset and the cache cleared again.
  auto* messages = juce::MessageManager::getInstanceWithoutCreating();
  if (messages == nullptr || !messages->hasStopMessageBeenSent()) EmbeddedTypeface::readSystemFonts();
  juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
  juce::Typeface::clearTypefaceCache();
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_mac/gui/MacWindowLook.h"

#include "updater_widgets/UpdaterFont.h"

namespace corvantide::MacWindowLook {
namespace {

// The picture behind the window at its own size, drawn once and kept in
// JUCE's image cache (which JUCE empties when it shuts down).
juce::Image DrawBackgroundPicture() {
  // The image is RGB at the window's size (1126 x 552) and starts cleared.
  juce::Image image(juce::Image::RGB, kWidth, kHeight, true);
  juce::Graphics g(image);
  const juce::Rectangle<float> area(0.0f, 0.0f, static_cast<float>(kWidth), static_cast<float>(kHeight));
  g.setGradientFill(juce::ColourGradient(juce::Colour(0xFF27323C), area.getTopLeft(),
                                         juce::Colour(0xFF10161B), area.getBottomRight(), false));
  g.fillRect(area);
  // A fine diamond lattice, as brushed and pressed metal.
  g.setColour(juce::Colours::white.withAlpha(0.035f));
  // Lines are spaced 14 points apart. Starting at minus the height lets the lines that begin left
  // of the image still cross its lower-left corner. Each pass draws one line of each slope, which
  // together form the diamonds.
  for (float d = -area.getHeight(); d < area.getWidth(); d += 14.0f) {
    g.drawLine(d, area.getBottom(), d + area.getHeight(), 0.0f, 1.0f);
    g.drawLine(d, 0.0f, d + area.getHeight(), area.getBottom(), 1.0f);
  }
  // The light from the top right, and the orange edge of the instrument.
  g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.10f), area.getTopRight(),
                                         juce::Colours::transparentWhite,
                                         area.getTopRight() + juce::Point<float>(-700.0f, 420.0f), true));
  g.fillRect(area);
  g.setColour(kBarFill);
  // The bottom 4 points are a solid band in the progress bar's orange.
  g.fillRect(area.withTop(area.getBottom() - 4.0f));
  return image;
}

juce::Image BackgroundPicture() {
  constexpr juce::int64 kKey = 0x436F72764D616342L;
  // The first call draws the picture and stores it under the key; later calls get the stored image
  // back, until JUCE empties the cache.
  juce::Image picture = juce::ImageCache::getFromHashCode(kKey);
  if (picture.isValid()) return picture;
  picture = DrawBackgroundPicture();
  juce::ImageCache::addImageToCache(picture, kKey);
  return picture;
}

}  // namespace

juce::Font textFont() {
  return UpdaterFont::points(15.0f);
}

DarkButtonLook customButton() {
  // Bezel frame, 3, and 14-point titles; what the 3 means is up to DarkButtonLook.
  return {DarkButtonLook::Frame::Bezel, 3, UpdaterFont::points(14.0f)};
}

PercentBarLook customProgressBar() {
  return {juce::Colours::white, kBarFill, false};
}

juce::Rectangle<int> enlargedBar(juce::Rectangle<int> layout) {
  // For example, the bar's layout (150, 354, 640, 20) becomes (150, 360, 640, 33).
  return layout.withY(layout.getY() + 6).withHeight(layout.getHeight() + 13);
}

void paintBackground(juce::Graphics& g, juce::Rectangle<int> area) {
  const juce::Image picture = BackgroundPicture();
  // The picture is normally exactly kWidth x kHeight, so both scales are 1. If its size differed,
  // the scales would stretch it back to the window's size, and an image fill repeats beyond that.
  const float scaleX = static_cast<float>(kWidth) / static_cast<float>(picture.getWidth());
  const float scaleY = static_cast<float>(kHeight) / static_cast<float>(picture.getHeight());
  g.setFillType(juce::FillType(picture, juce::AffineTransform::scale(scaleX, scaleY)));
  g.fillRect(area);
}

void styleLabel(juce::Label& label, juce::Colour colour) {
  label.setFont(textFont());
  label.setColour(juce::Label::textColourId, colour);
  label.setJustificationType(juce::Justification::centredLeft);
  label.setBorderSize({0, 0, 0, 0});
  // Labels let mouse clicks through, so a drop or click lands on the content behind them.
  label.setInterceptsMouseClicks(false, false);
}

void styleTextField(juce::TextEditor& field) {
  // The field is read-only but can still take focus, so Tab reaches it and its text can be
  // selected and copied.
  field.setReadOnly(true);
  field.setWantsKeyboardFocus(true);
  field.setCaretVisible(false);
  // Escape and Return pass through the field to MainWindowContent::keyPressed, so they still close
  // the window or press Open... while a field has focus.
  field.setEscapeAndReturnKeysConsumed(false);
  field.setFont(textFont());
  field.setColour(juce::TextEditor::backgroundColourId, juce::Colours::white);
  field.setColour(juce::TextEditor::textColourId, juce::Colours::black);
  field.setColour(juce::TextEditor::outlineColourId, juce::Colour(0xFFB0B0B0));
  field.setColour(juce::TextEditor::focusedOutlineColourId, juce::Colour(0xFF3B99FC));
  field.setColour(juce::TextEditor::highlightColourId, juce::Colour(0xFF3B99FC).withAlpha(0.35f));
  field.setColour(juce::TextEditor::highlightedTextColourId, juce::Colours::black);
  field.setIndents(6, 4);
}

}  // namespace corvantide::MacWindowLook

// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_win/gui/UpdateWindowLook.h"

#include <cmath>

#include "updater_widgets/UpdaterFont.h"

namespace corvantide::UpdateWindowLook {
namespace {

// One period of the grain: a faint diagonal line through a 7-pixel square,
// kept in JUCE's image cache (which JUCE empties when it shuts down).
juce::Image GrainTile() {
  constexpr juce::int64 kKey = 0x436F72764772616EL;
  juce::Image tile = juce::ImageCache::getFromHashCode(kKey);
  if (tile.isValid()) return tile;
  tile = juce::Image(juce::Image::ARGB, 7, 7, true);
  for (int i = 0; i < 7; ++i) tile.setPixelAt(i, 6 - i, juce::Colours::white.withAlpha(0.03f));
  juce::ImageCache::addImageToCache(tile, kKey);
  return tile;
}

}  // namespace

DarkButtonLook windowButtons() {
  return {DarkButtonLook::Frame::Bevel, 2, UpdaterFont::controls(kFontHeight)};
}

DarkButtonLook boxButtons() {
  return {DarkButtonLook::Frame::Bevel, 2, UpdaterFont::boxes(kFontHeight)};
}

PercentBarLook progressBar() {
  return {kBarTrack, kOrange, true};
}

void paintBackground(juce::Graphics& g, juce::Rectangle<float> area) {
  const juce::Graphics::ScopedSaveState saved(g);
  g.reduceClipRegion(area.toNearestIntEdges());
  // A dark, warm ground, lighter towards the top.
  g.setGradientFill(juce::ColourGradient(juce::Colour(0xFF33201A), area.getTopLeft(),
                                         juce::Colour(0xFF0E0A09), area.getBottomLeft(), false));
  g.fillRect(area);
  // The glow of the orange accent, from the top left.
  g.setGradientFill(juce::ColourGradient(
      kOrange.withAlpha(0.22f), area.getTopLeft(), kOrange.withAlpha(0.0f),
      area.getTopLeft() + juce::Point<float>(area.getWidth() * 0.75f, area.getHeight() * 0.9f), true));
  g.fillRect(area);
  // Fine diagonal grain, from one tile.
  g.setFillType(juce::FillType(GrainTile(), juce::AffineTransform()));
  g.fillRect(area);
  // Three waveforms across the lower part, the sound the instrument makes.
  const float w = area.getWidth();
  const float h = area.getHeight();
  for (int wave = 0; wave < 3; ++wave) {
    juce::Path path;
    const float baseline = area.getY() + h * (0.80f + 0.05f * static_cast<float>(wave));
    const float amplitude = h * (0.09f - 0.025f * static_cast<float>(wave));
    const float cycles = 1.6f + 0.7f * static_cast<float>(wave);
    for (int step = 0; step <= 96; ++step) {
      const float t = static_cast<float>(step) / 96.0f;
      const float y =
          baseline - amplitude *
                         std::sin(t * cycles * juce::MathConstants<float>::twoPi + static_cast<float>(wave)) *
                         (0.35f + 0.65f * t);
      const float x = area.getX() + t * w;
      if (step == 0) {
        path.startNewSubPath(x, y);
      } else {
        path.lineTo(x, y);
      }
    }
    g.setColour(kOrange.withAlpha(0.28f - 0.07f * static_cast<float>(wave)));
    g.strokePath(path, juce::PathStrokeType(std::max(1.0f, h / 200.0f)));
  }
  // The accent line along the top.
  g.setColour(kOrange);
  g.fillRect(area.withHeight(std::max(2.0f, h / 135.0f)));
}

void styleLabel(juce::Label& label, juce::Colour colour, juce::Justification justification) {
  label.setFont(UpdaterFont::controls(kFontHeight));
  label.setColour(juce::Label::textColourId, colour);
  label.setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
  label.setJustificationType(justification);
  label.setBorderSize({0, 0, 0, 0});
  label.setMinimumHorizontalScale(1.0f);
  label.setInterceptsMouseClicks(false, false);
}

void styleReadOnlyBox(juce::TextEditor& box, juce::Justification justification) {
  box.setReadOnly(true);
  // Read-only, it is still a stop of the keyboard, as the platform's is.
  box.setWantsKeyboardFocus(true);
  box.setCaretVisible(false);
  box.setEscapeAndReturnKeysConsumed(false);
  box.setFont(UpdaterFont::controls(kFontHeight));
  box.setJustification(justification);
  box.setColour(juce::TextEditor::backgroundColourId, kReadOnlyBox);
  box.setColour(juce::TextEditor::textColourId, juce::Colours::black);
  box.setColour(juce::TextEditor::outlineColourId, kBoxOutline);
  box.setColour(juce::TextEditor::focusedOutlineColourId, juce::Colour(0xFF0078D7));
  box.setColour(juce::TextEditor::highlightColourId, juce::Colour(0xFF0078D7).withAlpha(0.35f));
  box.setColour(juce::TextEditor::highlightedTextColourId, juce::Colours::black);
  box.setIndents(6, 3);
}

}  // namespace corvantide::UpdateWindowLook

// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/UnitPicture.h"

#include "manager/gui/looks/ManagerColours.h"
#include "manager/wire/UnitEdition.h"

namespace corvantide {
namespace {

struct UnitShape {
  float width;    // share of the area's width
  int whiteKeys;  // from a C
  int knobs;
  bool twoTiers;
  bool handle;
};

// Any edition not named falls to the last shape; drawUnitPicture only asks for editions that
// isUnitEdition accepts.
UnitShape shapeOf(int edition) {
  switch (edition) {
    case kFullsizeEdition:
      return {0.86f, 36, 9, false, false};
    case kCompactEdition:
      return {0.62f, 22, 6, false, false};
    case kGrandeEdition:
      return {0.98f, 52, 12, true, false};
    default:  // the Wanderer
      return {0.46f, 15, 4, false, true};
  }
}

// Black keys after these white keys of an octave (C D E F G A B).
bool hasBlackKeyAfter(int whiteKey) {
  // Counted from C, indices 2 and 6 of each octave (E and B) have no black key after them: white
  // key 9 gives 2, so none.
  const int inOctave = whiteKey % 7;
  return inOctave != 2 && inOctave != 6;
}

// Without detail the keybed is a plain bar. A black key after white key k starts 0.68 key widths
// into it and is 0.64 wide, spanning 0.68 to 1.32, centred on the line between k and k + 1; the
// last white key gets none, so none overhangs the right edge.
void drawKeybed(juce::Graphics& g, juce::Rectangle<float> bed, int whiteKeys, bool detailed) {
  g.setColour(juce::Colour(ManagerColours::kText));
  g.fillRoundedRectangle(bed, 1.0f);
  if (!detailed) return;
  const float keyWidth = bed.getWidth() / static_cast<float>(whiteKeys);
  g.setColour(juce::Colour(0xFF6F737A));
  for (int k = 1; k < whiteKeys; ++k) {
    const float x = bed.getX() + keyWidth * static_cast<float>(k);
    g.drawLine(x, bed.getY(), x, bed.getBottom(), 0.5f);
  }
  g.setColour(juce::Colour(ManagerColours::kWindow));
  for (int k = 0; k < whiteKeys - 1; ++k)
    if (hasBlackKeyAfter(k))
      g.fillRect(bed.getX() + keyWidth * (static_cast<float>(k) + 0.68f), bed.getY(), keyWidth * 0.64f,
                 bed.getHeight() * 0.6f);
}

void drawMidiSocket(juce::Graphics& g, juce::Rectangle<float> area) {
  const float size = juce::jmin(area.getWidth(), area.getHeight()) * 0.8f;
  const auto socket = area.withSizeKeepingCentre(size, size);
  g.setColour(juce::Colour(ManagerColours::kDimText));
  g.drawEllipse(socket.reduced(1.0f), 1.6f);
  g.fillRect(socket.getCentreX() - size * 0.07f, socket.getBottom() - size * 0.2f, size * 0.14f,
             size * 0.12f);
  const float pin = size * 0.09f;
  const float r = size * 0.3f;
  for (int i = 0; i < 5; ++i) {
    const float angle = juce::MathConstants<float>::pi * (0.75f + 0.375f * static_cast<float>(i));
    g.fillEllipse(socket.getCentreX() + r * std::cos(angle) - pin / 2,
                  socket.getCentreY() - r * std::sin(angle) - pin / 2, pin, pin);
  }
}

}  // namespace

// Any other edition gives an empty name.
juce::String editionName(int edition) {
  switch (edition) {
    case kFullsizeEdition:
      return "FULLSIZE";
    case kCompactEdition:
      return "COMPACT";
    case kGrandeEdition:
      return "GRANDE";
    case kWandererEdition:
      return "WANDERER";
    default:
      return {};
  }
}

// Editions isUnitEdition rejects get the socket instead. A unit's body is 0.78 of the area's
// height and its shape's share of the width, centred.
void drawUnitPicture(juce::Graphics& g, juce::Rectangle<float> area, int edition, bool detailed) {
  if (!isUnitEdition(edition)) {
    drawMidiSocket(g, area);
    return;
  }
  const UnitShape shape = shapeOf(edition);
  auto body = area.withSizeKeepingCentre(area.getWidth() * shape.width, area.getHeight() * 0.78f);
  if (shape.handle) {
    // The handle takes the top 16 % of the body, a quarter of the width off each side, and reaches
    // 2 px down under the body drawn next.
    const auto grip = body.removeFromTop(body.getHeight() * 0.16f).reduced(body.getWidth() * 0.25f, 0.0f);
    g.setColour(juce::Colour(ManagerColours::kDimText));
    g.drawRoundedRectangle(grip.withTrimmedBottom(-2.0f), 2.0f, 1.4f);
  }
  g.setColour(juce::Colour(0xFF3C3F45));
  g.fillRoundedRectangle(body, 2.5f);
  g.setColour(juce::Colour(0xFF5A5E66));
  g.drawRoundedRectangle(body, 2.5f, 0.8f);

  // Inside a margin of 10 % of the body's height, the top 40 % (46 % on two tiers, then a gap) is
  // the panel and the rest the keybed: a body 98 x 39 leaves 90.2 x 31.2, a panel 14.35 high.
  auto inner = body.reduced(body.getHeight() * 0.1f);
  auto panel = inner.removeFromTop(inner.getHeight() * (shape.twoTiers ? 0.46f : 0.4f));
  if (shape.twoTiers) inner.removeFromTop(inner.getHeight() * 0.08f);
  const auto display = panel.removeFromLeft(panel.getWidth() * 0.2f).reduced(0.0f, panel.getHeight() * 0.1f);
  g.setColour(juce::Colour(ManagerColours::kAccent));
  g.fillRoundedRectangle(display, 1.0f);
  if (detailed) {
    // The knobs share what the display left of the panel in equal steps, each 0.6 of a step or
    // 0.75 of the panel height, whichever is smaller.
    const float step = panel.getWidth() / static_cast<float>(shape.knobs);
    const float knob = juce::jmin(step * 0.6f, panel.getHeight() * 0.75f);
    g.setColour(juce::Colour(ManagerColours::kDimText));
    for (int k = 0; k < shape.knobs; ++k)
      g.fillEllipse(panel.getX() + step * (static_cast<float>(k) + 0.5f) - knob / 2,
                    panel.getCentreY() - knob / 2, knob, knob);
  }
  drawKeybed(g, inner, shape.whiteKeys, detailed);
}

}  // namespace corvantide

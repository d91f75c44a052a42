// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/LogoLink.h"

#include "manager/gui/looks/ManagerColours.h"
#include "manager/gui/looks/SharedFont.h"

namespace corvantide {
namespace {

using namespace ManagerColours;

// A ring broken at the right, with a wave running through it: a C and a
// sound.
void drawEmblem(juce::Graphics& g, juce::Rectangle<float> area) {
  // The stroke is 11% of the area's width, and the ring is inset by half a stroke so the line
  // stays inside the area. A 40-pixel area gives a stroke of 4.4 and a ring 35.6 across.
  const float stroke = area.getWidth() * 0.11f;
  const auto ring = area.reduced(stroke / 2);
  juce::Path c;
  // The arc runs from 0.28π to 1.72π, which leaves an opening of 0.56π radians between its two
  // ends.
  c.addCentredArc(ring.getCentreX(), ring.getCentreY(), ring.getWidth() / 2, ring.getHeight() / 2, 0.0f,
                  juce::MathConstants<float>::pi * 0.28f, juce::MathConstants<float>::pi * 1.72f, true);
  g.setColour(juce::Colour(kAccent));
  g.strokePath(c, juce::PathStrokeType(stroke, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

  juce::Path wave;
  // The wave starts 22% into the ring and spans 78% of its width, ending at the ring's right edge.
  // Each of its two cubic halves has control points twice the amplitude above and below the centre
  // line.
  const float left = ring.getX() + ring.getWidth() * 0.22f;
  const float width = ring.getWidth() * 0.78f;
  const float y = ring.getCentreY();
  const float amplitude = ring.getHeight() * 0.16f;
  wave.startNewSubPath(left, y);
  wave.cubicTo(left + width * 0.2f, y - amplitude * 2, left + width * 0.3f, y + amplitude * 2,
               left + width * 0.5f, y);
  wave.cubicTo(left + width * 0.7f, y - amplitude * 2, left + width * 0.8f, y + amplitude * 2, left + width,
               y);
  g.setColour(juce::Colour(kText));
  g.strokePath(
      wave, juce::PathStrokeType(stroke * 0.7f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

}  // namespace

LogoLink::LogoLink(OpenUrl openUrl) : juce::Button("Logo"), openUrl_(std::move(openUrl)) {
  // If no OpenUrl is given, the default browser is used. A caller can pass its own function to
  // receive the address instead of opening it.
  if (!openUrl_) openUrl_ = [](const juce::URL& url) { url.launchInDefaultBrowser(); };
  setTooltip(kTooltip);
  // Keyboard focus lets Space and Return click the logo. Clicks do not take the focus, so the
  // accent ring in paintButton appears only after keyboard navigation.
  setWantsKeyboardFocus(true);
  setMouseClickGrabsKeyboardFocus(false);
  setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

void LogoLink::clicked() {
  openUrl_(juce::URL(kSiteAddress));
}

void LogoLink::paintButton(juce::Graphics& g, bool highlighted, bool down) {
  auto area = getLocalBounds().toFloat().reduced(2.0f);
  if (hasKeyboardFocus(false)) {
    g.setColour(juce::Colour(kAccent));
    g.drawRoundedRectangle(area, 5.0f, 1.5f);
  }
  area.reduce(3.0f, 0.0f);
  // The emblem takes the smaller of 56% of the height and 32% of the width. With 123 by 69 bounds,
  // the area is 113 by 65 after both reductions. That gives min(36.4, 36.16) = 36.16.
  const float emblemSize = juce::jmin(area.getHeight() * 0.56f, area.getWidth() * 0.32f);
  drawEmblem(g, area.removeFromLeft(emblemSize)
                    .withSizeKeepingCentre(emblemSize, emblemSize)
                    .translated(0.0f, down ? 1.0f : 0.0f));
  area.removeFromLeft(6.0f);
  // The text band is the middle half of what remains in height. The name is drawn in its upper 55%
  // and "MANAGER" in its lower 42%. With a minimum horizontal scale of 0.6, each word may squeeze
  // to 60% before it is cut.
  const auto text = area.withSizeKeepingCentre(area.getWidth(), area.getHeight() * 0.5f);
  // Highlighted means the pointer is over the button, which turns the name white.
  g.setColour(juce::Colour(highlighted ? 0xFFFFFFFF : kText));
  g.setFont(SharedFont::font(text.getHeight() * 0.5f, true));
  g.drawFittedText("CORVANTIDE", text.withTrimmedBottom(text.getHeight() * 0.45f).toNearestInt(),
                   juce::Justification::bottomLeft, 1, 0.6f);
  g.setColour(juce::Colour(kDimText));
  g.setFont(SharedFont::font(text.getHeight() * 0.36f, true).withExtraKerningFactor(0.2f));
  g.drawFittedText("MANAGER", text.withTrimmedTop(text.getHeight() * 0.58f).toNearestInt(),
                   juce::Justification::topLeft, 1, 0.6f);
}

}  // namespace corvantide

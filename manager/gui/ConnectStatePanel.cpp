// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/ConnectStatePanel.h"

#include "manager/gui/UnitPicture.h"
#include "manager/gui/looks/ManagerColours.h"
#include "manager/gui/looks/SharedFont.h"

namespace corvantide {
namespace {

using namespace ManagerColours;
// One radius for the picture's top, the strip's bottom and the outline, so all three corners line
// up.
constexpr float kCorner = 6.0f;

// Only the top corners are rounded, because the strip below takes the bottom ones. A highlighted
// or pressed panel starts its gradient lighter but ends in the same dark bottom.
void drawBackground(juce::Graphics& g, juce::Rectangle<float> area, bool highlighted) {
  juce::Path shape;
  shape.addRoundedRectangle(area.getX(), area.getY(), area.getWidth(), area.getHeight(), kCorner, kCorner,
                            true, true, false, false);
  g.setGradientFill(juce::ColourGradient(juce::Colour(highlighted ? 0xFF30333A : 0xFF2A2D32),
                                         area.getTopLeft(), juce::Colour(0xFF1C1E22), area.getBottomLeft(),
                                         false));
  g.fillPath(shape);
}

// The lamp's diameter is 36 % of the strip height, e.g. about 9.4 px for a 26 px strip. A
// connected lamp gets a 30 % alpha halo 2.5 px wider on each side.
void drawStrip(juce::Graphics& g, juce::Rectangle<float> area, bool connected, int edition, bool large) {
  juce::Path shape;
  shape.addRoundedRectangle(area.getX(), area.getY(), area.getWidth(), area.getHeight(), kCorner, kCorner,
                            false, false, true, true);
  g.setColour(juce::Colour(connected ? 0xFF173524 : 0xFF232529));
  g.fillPath(shape);

  auto content = area.reduced(8.0f, 0.0f);
  const float lamp = area.getHeight() * 0.36f;
  const auto lampArea = content.removeFromLeft(lamp).withSizeKeepingCentre(lamp, lamp);
  const juce::Colour lampColour(connected ? kConnected : kDisconnected);
  if (connected) {
    g.setColour(lampColour.withAlpha(0.3f));
    g.fillEllipse(lampArea.expanded(2.5f));
  }
  g.setColour(lampColour);
  g.fillEllipse(lampArea);
  content.removeFromLeft(6.0f);

  // The edition name replaces "CONNECTED" only for a connected unit with a known edition under
  // large icons. Large icons use 46 % of the strip height for the font and small ones 52 %. The
  // text may be squeezed to 70 % width before it is cut short.
  juce::String text = connected ? "CONNECTED" : "NOT CONNECTED";
  if (connected && large && isUnitEdition(edition)) text = editionName(edition);
  g.setColour(juce::Colour(connected ? kText : kDimText));
  g.setFont(SharedFont::font(area.getHeight() * (large ? 0.46f : 0.52f), true));
  g.drawFittedText(text, content.toNearestInt(), juce::Justification::centredLeft, 1, 0.7f);
}

}  // namespace

// The panel takes focus from the keyboard, but a mouse click does not grab it, so the accent focus
// outline follows keyboard use.
ConnectStatePanel::ConnectStatePanel() : juce::Button("Connect") {
  setTooltip(kTooltip);
  setWantsKeyboardFocus(true);
  setMouseClickGrabsKeyboardFocus(false);
}

// Each setter repaints only when the value actually changes.
void ConnectStatePanel::setEdition(int edition) {
  if (edition_ == edition) return;
  edition_ = edition;
  repaint();
}

void ConnectStatePanel::setConnected(bool connected) {
  if (connected_ == connected) return;
  connected_ = connected;
  repaint();
}

void ConnectStatePanel::setLargeIcons(bool large) {
  if (large_ == large) return;
  large_ = large;
  repaint();
}

void ConnectStatePanel::paintButton(juce::Graphics& g, bool highlighted, bool down) {
  auto area = getLocalBounds().toFloat();
  // Maps the 70 px design height (44 + 26) onto the real height; e.g. at 56 px, scaleY is 0.8, the
  // picture gets 35.2 px and the strip the remaining 20.8.
  const float scaleY = area.getHeight() / static_cast<float>(kPictureHeight + kStripHeight);
  const auto picture = area.removeFromTop(kPictureHeight * scaleY);
  drawBackground(g, picture, highlighted || down);
  // While pressed, the picture moves down 1 px.
  drawUnitPicture(g, picture.reduced(6.0f, 4.0f).translated(0.0f, down ? 1.0f : 0.0f), edition_, large_);
  drawStrip(g, area, connected_, edition_, large_);
  // hasKeyboardFocus(false) counts only the panel's own focus, not a child's; focus draws a
  // thicker accent outline.
  g.setColour(juce::Colour(hasKeyboardFocus(false) ? kAccent : kOutline));
  g.drawRoundedRectangle(getLocalBounds().toFloat().reduced(0.5f), kCorner,
                         hasKeyboardFocus(false) ? 1.5f : 1.0f);
}

}  // namespace corvantide

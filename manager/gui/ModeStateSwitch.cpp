// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/ModeStateSwitch.h"

#include "manager/gui/looks/ManagerColours.h"
#include "manager/gui/looks/SharedFont.h"

namespace corvantide {
namespace {

using namespace ManagerColours;

}  // namespace

// Tab can give the switch the keyboard focus but a click does not take it, so clicking leaves the
// focus where it was; while it has the focus, paintButton draws the accent ring.
ModeStateSwitch::ModeStateSwitch() : juce::Button("Mode") {
  setTooltip(kTooltip);
  setWantsKeyboardFocus(true);
  setMouseClickGrabsKeyboardFocus(false);
}

// Only the shown mode changes, and only a real change repaints; onModeChosen is not called, so the
// window can answer a request here without looping back.
void ModeStateSwitch::setMulti(bool multi) {
  if (multi_ == multi) return;
  multi_ = multi;
  repaint();
}

void ModeStateSwitch::setLargeIcons(bool large) {
  if (large_ == large) return;
  large_ = large;
  repaint();
}

// The click changes nothing itself: it asks for the opposite of the mode shown, and the knob moves
// only once the window calls setMulti.
void ModeStateSwitch::clicked() {
  if (onModeChosen) onModeChosen(!multi_);
}

void ModeStateSwitch::paintButton(juce::Graphics& g, bool highlighted, bool down) {
  auto area = getLocalBounds().toFloat().reduced(1.0f);
  if (highlighted || down) {
    g.setColour(juce::Colours::white.withAlpha(down ? 0.16f : 0.08f));
    g.fillRoundedRectangle(area, 6.0f);
  }
  // Large icons give the top and bottom fifths to the SINGLE and MULTI captions, the current
  // mode's in the brighter colour; small icons give them nothing. E.g. 62 x 70 reduced by 1 is 60
  // x 68: captions 13.6 high, 40.8 left for the track.
  const float labelHeight = large_ ? area.getHeight() * 0.2f : 0.0f;
  auto top = area.removeFromTop(labelHeight);
  auto bottom = area.removeFromBottom(labelHeight);
  if (large_) {
    g.setFont(SharedFont::font(labelHeight * 0.72f, true));
    g.setColour(juce::Colour(multi_ ? kDimText : kText));
    g.drawText("SINGLE", top, juce::Justification::centred, false);
    g.setColour(juce::Colour(multi_ ? kText : kDimText));
    g.drawText("MULTI", bottom, juce::Justification::centred, false);
  }

  // The track is half the width or 0.55 of the height, whichever is less: for 60 x 40.8 that is
  // min(30, 22.44) = 22.44, with rounded ends of half that radius.
  const float trackWidth = juce::jmin(area.getWidth() * 0.5f, area.getHeight() * 0.55f);
  const auto track = area.reduced(0.0f, 3.0f).withSizeKeepingCentre(trackWidth, area.getHeight() - 6.0f);
  g.setColour(juce::Colour(0xFF121316));
  g.fillRoundedRectangle(track, trackWidth / 2);
  g.setColour(juce::Colour(hasKeyboardFocus(false) ? kAccent : kOutline));
  g.drawRoundedRectangle(track, trackWidth / 2, hasKeyboardFocus(false) ? 1.6f : 1.0f);

  // The knob leaves 3 px of track around it and sits at the bottom end for multi, the top end for
  // single.
  const float knob = trackWidth - 6.0f;
  const auto knobArea = juce::Rectangle<float>(knob, knob)
                            .withCentre({track.getCentreX(), multi_ ? track.getBottom() - 3.0f - knob / 2
                                                                    : track.getY() + 3.0f + knob / 2});
  g.setColour(juce::Colour(multi_ ? kAccent : kText));
  g.fillEllipse(knobArea);
  if (!large_) {
    g.setColour(juce::Colour(multi_ ? kText : kWindow));
    g.setFont(SharedFont::font(knob * 0.62f, true));
    g.drawText(multi_ ? "M" : "S", knobArea, juce::Justification::centred, false);
  }
}

}  // namespace corvantide

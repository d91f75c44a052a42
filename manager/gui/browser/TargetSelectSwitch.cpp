// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/browser/TargetSelectSwitch.h"

#include "manager/gui/browser/BrowserLooks.h"
#include "manager/gui/browser/BrowserTexts.h"

namespace corvantide {
namespace {

// A monitor on a stand, in a 20 x 16 box.
juce::Path computerIcon() {
  juce::Path p;
  p.addRoundedRectangle(1.0f, 1.0f, 18.0f, 11.0f, 1.5f);
  p.addRectangle(8.5f, 12.0f, 3.0f, 2.0f);
  p.addRoundedRectangle(5.0f, 14.0f, 10.0f, 1.8f, 0.9f);
  return p;
}

// A small synthesizer: a body and a row of keys, in a 20 x 16 box.
juce::Path unitIcon() {
  juce::Path p;
  p.addRoundedRectangle(0.5f, 3.0f, 19.0f, 4.0f, 1.0f);
  // Seven key bars, each 2.2 wide and spaced 2.75 apart: the last starts at 0.8 + 6 × 2.75 = 17.3
  // and ends at 19.5, so the row ends where the body does and stays inside the 20-wide box.
  for (int k = 0; k < 7; ++k) p.addRectangle(0.8f + 2.75f * static_cast<float>(k), 8.0f, 2.2f, 6.0f);
  return p;
}

void drawIcon(juce::Graphics& g, const juce::Path& icon, juce::Rectangle<float> area, juce::Colour colour) {
  g.setColour(colour);
  // reduced trims 22% of the width from each side and 20% of the height from top and bottom, and
  // the fit keeps the icon's proportions. For example, a 40 × 24 half leaves a 22.4 × 14.4 area,
  // and the icon is centred in it.
  g.fillPath(icon, icon.getTransformToScaleToFit(
                       area.reduced(area.getWidth() * 0.22f, area.getHeight() * 0.2f), true));
}

}  // namespace

TargetSelectSwitch::TargetSelectSwitch() : juce::Button("TargetSelectSwitch") {
  // A click flips the toggle state, and that state is what state() reports as 0 or 1.
  setClickingTogglesState(true);
  setTooltip(browsertexts::kSwitchTooltip);
  setWantsKeyboardFocus(true);
}

void TargetSelectSwitch::setState(int state, juce::NotificationType notification) {
  // Any nonzero state counts as 1, the unit side.
  setToggleState(state != 0, notification);
}

void TargetSelectSwitch::paintButton(juce::Graphics& g, bool highlighted, bool down) {
  using namespace browserlooks;
  const auto bounds = getLocalBounds().toFloat().reduced(0.5f);
  const float radius = bounds.getHeight() / 2;
  g.setColour(juce::Colour(kSelectorBackground));
  g.fillRoundedRectangle(bounds, radius);
  // The track is split into two equal halves. The filled pill sits on the left half for state 0
  // and on the right half for state 1.
  auto left = bounds.withWidth(bounds.getWidth() / 2);
  auto right = left.withX(left.getRight());
  const auto active = state() == 0 ? left : right;
  // While the button is pressed, the pill darkens to 85% brightness.
  g.setColour(juce::Colour(kSwitchActive).withMultipliedBrightness(down ? 0.85f : 1.0f));
  g.fillRoundedRectangle(active.reduced(2.0f), radius - 2.0f);
  // The outline takes the active colour while the switch is hovered or holds keyboard focus, so
  // focus reached with Tab can be seen.
  g.setColour(juce::Colour(highlighted || hasKeyboardFocus(false) ? kSwitchActive : kSelectorOutline));
  g.drawRoundedRectangle(bounds, radius, 1.0f);
  drawIcon(g, computerIcon(), left, state() == 0 ? juce::Colours::black : juce::Colour(kSwitchIdle));
  drawIcon(g, unitIcon(), right, state() == 1 ? juce::Colours::black : juce::Colour(kSwitchIdle));
}

}  // namespace corvantide

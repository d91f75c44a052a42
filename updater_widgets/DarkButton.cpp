// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_widgets/DarkButton.h"

namespace corvantide {
namespace {

// The classic button frame's colours.
const juce::Colour kHighlight(0xFF, 0xFF, 0xFF);
const juce::Colour kLight(0xE3, 0xE3, 0xE3);
const juce::Colour kShadow(0xA0, 0xA0, 0xA0);
const juce::Colour kDarkShadow(0x69, 0x69, 0x69);
const juce::Colour kFocusRing(0x3B, 0x99, 0xFC);

}  // namespace

// The caption goes both to the Button base and through setButtonText. The button takes the
// keyboard focus, also from a mouse click, so that Return and Space reach keyPressed after the
// button has been clicked.
DarkButton::DarkButton(const juce::String& caption, DarkButtonLook look)
    : juce::Button(caption), look_(std::move(look)) {
  setButtonText(caption);
  setWantsKeyboardFocus(true);
  setMouseClickGrabsKeyboardFocus(true);
}

// Repaints because paintBevel draws its dark outline from default_. The Bezel frame ignores the
// flag.
void DarkButton::setDefault(bool isDefault) {
  default_ = isDefault;
  repaint();
}

// Only Return and Space press the button, and only while it is enabled. Every other key returns
// false, so the components above it can handle it.
bool DarkButton::keyPressed(const juce::KeyPress& key) {
  if (isEnabled() && (key == juce::KeyPress::returnKey || key == juce::KeyPress::spaceKey)) {
    triggerClick();
    return true;
  }
  return false;
}

// Draws the bevel. The outline, when present, takes the outermost pixel ring, and the two edge
// rings come inside it.
void DarkButton::paintBevel(juce::Graphics& g, juce::Rectangle<int> area, bool down) const {
  // A default button (and a focused one, which Return presses) has a dark
  // outline around its frame.
  if (default_ || hasKeyboardFocus(false)) {
    g.setColour(juce::Colours::black);
    g.drawRect(area);
    area.reduce(1, 1);
  }
  // Draws a one-pixel ring: the top row and left column in topLeft, then the bottom row and right
  // column in bottomRight. For a 100x30 area, the right column sits at x=99 and the bottom row at
  // y=29. Those two are drawn last, so they take the top-right and bottom-left corners.
  const auto edge = [&g](juce::Rectangle<int> r, juce::Colour topLeft, juce::Colour bottomRight) {
    g.setColour(topLeft);
    g.fillRect(r.getX(), r.getY(), r.getWidth(), 1);
    g.fillRect(r.getX(), r.getY(), 1, r.getHeight());
    g.setColour(bottomRight);
    g.fillRect(r.getX(), r.getBottom() - 1, r.getWidth(), 1);
    g.fillRect(r.getRight() - 1, r.getY(), 1, r.getHeight());
  };
  // Pressed, both rings are one colour all round, so the button looks flat. Raised, the light
  // edges are at top and left and the dark edges at bottom and right.
  if (down) {
    edge(area, kShadow, kShadow);
    edge(area.reduced(1), kLight, kLight);
  } else {
    edge(area, kHighlight, kDarkShadow);
    edge(area.reduced(1), kLight, kShadow);
  }
}

// Inset by half a pixel so that the one-pixel outline lies on pixel centres. The gradient runs
// from top to bottom and is darker when pressed.
void DarkButton::paintBezel(juce::Graphics& g, juce::Rectangle<float> area, bool down) const {
  const juce::Rectangle<float> bezel = area.reduced(0.5f);
  g.setGradientFill(juce::ColourGradient(
      down ? juce::Colour(0xFFD0D0D0) : juce::Colours::white, bezel.getTopLeft(),
      down ? juce::Colour(0xFFB8B8B8) : juce::Colour(0xFFE8E8E8), bezel.getBottomLeft(), false));
  g.fillRoundedRectangle(bezel, 5.0f);
  g.setColour(juce::Colour(0xFF9A9A9A));
  g.drawRoundedRectangle(bezel, 5.0f, 1.0f);
}

// The hover state is ignored. A toggled-on button draws as pressed.
void DarkButton::paintButton(juce::Graphics& g, bool, bool down) {
  const juce::Rectangle<int> bounds = getLocalBounds();
  const bool pressed = down || getToggleState();
  if (look_.frame == DarkButtonLook::Frame::Bevel) {
    paintBevel(g, bounds, pressed);
  } else {
    paintBezel(g, bounds.toFloat(), pressed);
  }
  // The dark fill is drawn after the frame, so it covers whatever the frame drew inside fillArea.
  const juce::Rectangle<int> inside = fillArea();
  g.setColour(kDarkButtonFill);
  g.fillRect(inside);

  // White as drawn; a disabled button's caption is dimmed so that it shows
  // the button cannot be pressed. The text's line (ascent and descent) is
  // centred on the fill.
  g.setColour(isEnabled() ? juce::Colours::white : juce::Colours::white.withAlpha(0.45f));
  g.setFont(look_.font);
  g.drawText(getButtonText(), inside, juce::Justification::centred, false);

  // Only a button with the keyboard focus draws a focus mark.
  if (!hasKeyboardFocus(false)) return;
  if (look_.frame == DarkButtonLook::Frame::Bevel) {
    // The classic dotted focus rectangle, inside the caption's area.
    g.setColour(juce::Colours::white.withAlpha(0.85f));
    // Two pixels inside the fill. The dash pattern {1, 1} gives one pixel on and one off along
    // each of the four sides.
    const juce::Rectangle<float> focus = inside.reduced(2).toFloat();
    const float dashes[] = {1.0f, 1.0f};
    for (const juce::Line<float>& side : {juce::Line<float>(focus.getTopLeft(), focus.getTopRight()),
                                          juce::Line<float>(focus.getTopRight(), focus.getBottomRight()),
                                          juce::Line<float>(focus.getBottomRight(), focus.getBottomLeft()),
                                          juce::Line<float>(focus.getBottomLeft(), focus.getTopLeft())}) {
      g.drawDashedLine(side, dashes, 2, 1.0f);
    }
  } else {
    // The Bezel frame's focus mark is a two-pixel ring one pixel inside the bounds, with the
    // bezel's corner radius.
    g.setColour(kFocusRing.withAlpha(0.9f));
    g.drawRoundedRectangle(bounds.toFloat().reduced(1.0f), 5.0f, 2.0f);
  }
}

}  // namespace corvantide

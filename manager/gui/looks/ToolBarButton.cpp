// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/looks/ToolBarButton.h"

#include "manager/gui/looks/ManagerColours.h"
#include "manager/gui/looks/SharedFont.h"

namespace corvantide {
namespace {

// One radius for both the hover fill and the focus frame, so the frame traces the tint's edge.
constexpr float kCorner = 6.0f;

}  // namespace

ToolBarButton::ToolBarButton(const juce::String& name, const juce::String& tooltip) : juce::Button(name) {
  setTooltip(tooltip);
  setWantsKeyboardFocus(true);
  // Tab can focus the button, but a mouse click leaves the focus where it was, so the accent frame
  // shows only when the button is reached from the keyboard.
  setMouseClickGrabsKeyboardFocus(false);
  setColour(captionColourId, juce::Colour(ManagerColours::kDimText));
  setColour(highlightColourId, juce::Colours::white);
  setColour(focusColourId, juce::Colour(ManagerColours::kAccent));
}

void ToolBarButton::setImage(const VectorImage* image) {
  // Setting the same picture again skips the repaint.
  if (image_ == image) return;
  image_ = image;
  repaint();
}

void ToolBarButton::setCaptionLayout(Caption place, float heightShare) {
  captionPlace_ = place;
  captionShare_ = heightShare;
  repaint();
}

void ToolBarButton::setImagePadding(float share) {
  padding_ = share;
  repaint();
}

juce::Rectangle<float> ToolBarButton::imageArea() const {
  auto area = getLocalBounds().toFloat();
  if (getButtonText().isNotEmpty() && captionPlace_ == Caption::Below)
    area.removeFromBottom(area.getHeight() * captionShare_);
  // The padding is a share of the whole button's smaller side, not of what the caption leaves: a
  // 60×80 button with text below, share 0.2 and padding 0.1 loses 16 px at the bottom (60×64),
  // then 6 px on each side, giving 48×52.
  return area.reduced(padding_ * static_cast<float>(juce::jmin(getWidth(), getHeight())));
}

void ToolBarButton::paintButton(juce::Graphics& g, bool highlighted, bool down) {
  const auto bounds = getLocalBounds().toFloat().reduced(1.0f);
  const float alpha = isEnabled() ? 1.0f : 0.3f;
  if (isEnabled() && (highlighted || down)) {
    g.setColour(findColour(highlightColourId).withAlpha(down ? 0.16f : 0.08f));
    g.fillRoundedRectangle(bounds, kCorner);
  }
  if (image_ != nullptr) {
    auto area = imageArea();
    // The picture drops by 1 px while the button is pressed.
    if (down) area = area.translated(0.0f, 1.0f);
    image_->drawWithin(g, area, alpha);
  }
  if (getButtonText().isNotEmpty()) {
    const auto area =
        captionPlace_ == Caption::Below
            ? bounds.withTrimmedTop(bounds.getHeight() * (1.0f - captionShare_)).translated(0, -2.0f)
            : bounds;
    // Below the picture the caption's font is 78% of its strip: an 80 px button at share 0.2 gives
    // 12.48 px, while over the picture it takes the full 16 px.
    const float height = getHeight() * captionShare_ * (captionPlace_ == Caption::Below ? 0.78f : 1.0f);
    g.setColour(findColour(captionColourId).withMultipliedAlpha(alpha));
    g.setFont(SharedFont::font(height, true));
    g.drawFittedText(getButtonText(), area.toNearestInt(), juce::Justification::centred, 1, 0.8f);
  }
  if (hasKeyboardFocus(false)) {
    g.setColour(findColour(focusColourId));
    g.drawRoundedRectangle(bounds.reduced(0.5f), kCorner, 1.5f);
  }
}

}  // namespace corvantide

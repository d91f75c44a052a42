// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/ManagerToolBar.h"

namespace corvantide {
namespace {

// The caption's share of a large button's height.
constexpr float kCaptionShare = 0.24f;
// Room around the pictures: the small set's fill the whole button otherwise,
// and neighbours whose buttons overlap would touch.
constexpr float kLargePadding = 0.0f;
constexpr float kSmallPadding = 0.13f;

}  // namespace

ManagerToolBar::ManagerToolBar(juce::Component& parent, VectorImageSet& pictures, Pressed pressed)
    : pictures_(pictures) {
  for (size_t i = 0; i < kToolButtons.size(); ++i) {
    const auto& entry = kToolButtons[i];
    auto button = std::make_unique<ToolBarButton>(entry.icon, entry.tooltip);
    button->setBounds(entry.x, kToolBarY, entry.width, kToolBarHeight);
    button->onClick = [pressed, which = entry.button] { pressed(which); };
    // The window repaints everything twice a second; a button draws its
    // vectors again only when it changes, and is copied otherwise.
    button->setBufferedToImage(true);
    parent.addAndMakeVisible(*button);
    buttons_[i] = std::move(button);
  }
  applyIconSet();
}

void ManagerToolBar::setLargeIcons(bool large) {
  if (large == large_) return;
  large_ = large;
  applyIconSet();
}

void ManagerToolBar::applyIconSet() {
  const juce::String set = large_ ? "large_" : "small_";
  for (size_t i = 0; i < kToolButtons.size(); ++i) {
    auto& button = *buttons_[i];
    button.setImage(pictures_.get(set + kToolButtons[i].icon + "_svg"));
    button.setButtonText(large_ ? kToolButtons[i].caption : "");
    button.setCaptionLayout(ToolBarButton::Caption::Below, kCaptionShare);
    button.setImagePadding(large_ ? kLargePadding : kSmallPadding);
  }
}

}  // namespace corvantide

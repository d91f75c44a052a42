#include "manager/gui/ManagerToolBar.h"

namespace corvantide {
namespace {

// The caption's share of a large button's height.
constexpr float kCaptionShare = 0.24f;

}  // namespace

ManagerToolBar::ManagerToolBar(juce::Component& parent, VectorImageSet& pictures, Pressed pressed)
    : pictures_(pictures) {
  for (size_t i = 0; i < kToolButtons.size(); ++i) {
    const auto& spec = kToolButtons[i];
    auto button = std::make_unique<MyImageButton>(spec.icon, spec.tooltip);
    button->setBounds(spec.x, kToolBarY, spec.width, kToolBarHeight);
    button->onClick = [pressed, which = spec.button] { pressed(which); };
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
    button.setCaptionLayout(MyImageButton::Caption::Below, kCaptionShare);
  }
}

}  // namespace corvantide

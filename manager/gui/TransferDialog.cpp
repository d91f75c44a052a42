// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/TransferDialog.h"

#include "manager/gui/DialogLooks.h"
#include "manager/gui/looks/SharedFont.h"

namespace corvantide {
namespace {

using Looks = looks::TransferDialog;

juce::Rectangle<int> scaled(const looks::Bounds& b, float scale) {
  return juce::Rectangle<float>(b.x, b.y, b.width, b.height)
      .transformedBy(juce::AffineTransform::scale(scale))
      .toNearestInt();
}

class TransferWindow : public juce::DialogWindow {
 public:
  // Escape is not bound to the close button, the window goes on the desktop, and with no title-bar
  // buttons only the progress state closes it. The window owns the panel and keeps its own size
  // when the panel's changes.
  TransferWindow(const juce::String& title, std::unique_ptr<TransInfo> panel)
      : juce::DialogWindow(title, juce::Colour(Looks::kBackground), false, true) {
    setUsingNativeTitleBar(false);
    setResizable(false, false);
    setTitleBarButtonsRequired(0, false);
    setContentOwned(panel.release(), false);
  }

  // There is no close button; the progress state closes the window.
  void closeButtonPressed() override {}

  // The window gets the keyboard when the screen gives it the input focus,
  // which comes after it was shown; the panel takes it from there.
  void focusGained(FocusChangeType) override {
    if (auto* panel = getContentComponent()) panel->grabKeyboardFocus();
  }
};

}  // namespace

// The label keeps its unscaled bounds while the bar and Cancel are scaled by Looks::kScale; the
// last call gives the bar its normal background from the start.
TransInfo::TransInfo(std::function<void()> cancelPressed) : cancel_(kTransferCancel) {
  setSize(Looks::kPanelWidth, Looks::kPanelHeight);
  label_.setBounds(scaled(Looks::kLabel, 1.0f));
  label_.setFont(SharedFont::font(15.0f));
  label_.setJustificationType(juce::Justification::centredLeft);
  label_.setColour(juce::Label::textColourId, juce::Colours::white);
  bar_.setBounds(scaled(Looks::kBar, Looks::kScale));
  bar_.setColour(juce::ProgressBar::foregroundColourId, juce::Colour(Looks::kBarColour));
  bar_.setPercentageDisplay(false);
  cancel_.setBounds(scaled(Looks::kCancelButton, Looks::kScale));
  cancel_.onClick = std::move(cancelPressed);
  addAndMakeVisible(label_);
  addAndMakeVisible(bar_);
  addAndMakeVisible(cancel_);
  setWantsKeyboardFocus(true);
  setProgress(0, false);
}

// Escape is always consumed, even with Cancel hidden, so it never reaches the window; every other
// key goes on to the parent.
bool TransInfo::keyPressed(const juce::KeyPress& key) {
  if (key != juce::KeyPress::escapeKey) return false;
  if (cancel_.isEnabled()) cancel_.triggerClick();
  return true;
}

void TransInfo::setText(const juce::String& text) {
  // The progress texts break their lines as Windows does.
  label_.setText(text.replace("\r\n", "\n"), juce::dontSendNotification);
}

// The bar was made on progress_ and reads it when it repaints, so storing the value is enough;
// indeterminate also switches to the busy background.
void TransInfo::setProgress(double value, bool indeterminate) {
  progress_ = indeterminate ? kIndeterminateProgress : value;
  bar_.setColour(juce::ProgressBar::backgroundColourId,
                 juce::Colour(indeterminate ? Looks::kBusyBarBackground : Looks::kBarBackground));
}

// Disabling as well as hiding keeps Escape, which checks isEnabled, from cancelling.
void TransInfo::setCancelVisible(bool visible) {
  cancel_.setVisible(visible);
  cancel_.setEnabled(visible);
}

// A window still open is deleted here; one JUCE already deleted after close leaves the pointer
// empty.
TransferDialog::~TransferDialog() {
  if (auto* window = window_.getComponent()) delete window;
}

// Any earlier window is closed first, so at most one is open. The modal state is entered with
// deletion on dismissal, so JUCE deletes the window once close ends that state.
void TransferDialog::open(const juce::String& title) {
  close();
  auto panel = std::make_unique<TransInfo>(cancelPressed_);
  auto* window = new TransferWindow(title, std::move(panel));
  window->setLookAndFeel(&look_);
  window->centreAroundComponent(&owner_, Looks::kWidth, Looks::kHeight);
  window->setVisible(true);
  window->enterModalState(true, nullptr, true);
  window->toFront(true);
  window_ = window;
}

// Empty once the dialog is closed or deleted, which makes the setters below do nothing then.
TransInfo* TransferDialog::panel() const {
  auto* window = window_.getComponent();
  return window != nullptr ? dynamic_cast<TransInfo*>(window->getContentComponent()) : nullptr;
}

void TransferDialog::setText(const juce::String& text) {
  if (auto* info = panel()) info->setText(text);
}

void TransferDialog::setProgress(double value, bool indeterminate) {
  if (auto* info = panel()) info->setProgress(value, indeterminate);
}

void TransferDialog::setCancelVisible(bool visible) {
  if (auto* info = panel()) info->setCancelVisible(visible);
}

// True only while this window is the topmost modal component.
bool TransferDialog::isModal() const {
  auto* window = window_.getComponent();
  return window != nullptr && juce::Component::getCurrentlyModalComponent() == window;
}

void TransferDialog::close() {
  auto* window = window_.getComponent();
  if (window == nullptr) return;
  // Cleared first so panel() and isModal report no dialog from here on.
  window_ = nullptr;
  // JUCE deletes the window soon after it leaves the modal state; it goes
  // out of sight now.
  window->setVisible(false);
  window->exitModalState(0);
}

}  // namespace corvantide

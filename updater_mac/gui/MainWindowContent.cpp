// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_mac/gui/MainWindowContent.h"

#include "updater_mac/gui/MacWindowLook.h"

namespace corvantide {

namespace Look = MacWindowLook;

namespace {

constexpr const char* kSteps[] = {"STEP 1", "STEP 2", "STEP 3", "STEP 4", "STEP 5"};
// After the Windows-style window's steps.
constexpr const char* kMessages[] = {
    "Connect your Corvantide to your computer via USB.",
    "Power up your Corvantide while holding the ARP ON + LATCH buttons.",
    "When you see the CORVANTIDE logo, release the buttons.",
    "Open the update file (.dat).",
    "Press Update. Do not disconnect your Corvantide while the update is taking place!",
    "When the update has finished, reboot your Corvantide.",
};

// The bar as the layout places it, before InitText enlarges it.
const juce::Rectangle<int> kBarLayout(150, 338, 640, 20);

}  // namespace

MainWindowContent::MainWindowContent()
    : open_("Open...", Look::customButton()),
      refresh_("Refresh", Look::customButton()),
      update_("Update", Look::customButton()),
      buttons_{&open_, &refresh_, &update_},
      progress_(Look::customProgressBar()) {
  Look::styleLabel(version_, juce::Colours::white);
  version_.setJustificationType(juce::Justification::centredRight);
  addAndMakeVisible(version_);
  for (size_t i = 0; i < steps_.size(); ++i) {
    steps_[i].setText(kSteps[i], juce::dontSendNotification);
    Look::styleLabel(steps_[i], juce::Colours::white);
    addAndMakeVisible(steps_[i]);
  }
  for (size_t i = 0; i < messages_.size(); ++i) {
    messages_[i].setText(kMessages[i], juce::dontSendNotification);
    Look::styleLabel(messages_[i], juce::Colours::white);
    addAndMakeVisible(messages_[i]);
  }
  Look::styleLabel(component_, juce::Colours::black);
  Look::styleLabel(process_, juce::Colours::black);
  component_.setJustificationType(juce::Justification::centred);
  process_.setJustificationType(juce::Justification::centred);
  component_.setTooltip("components in the package");
  addAndMakeVisible(component_);
  addAndMakeVisible(process_);
  Look::styleTextField(path_);
  Look::styleTextField(status_);
  addAndMakeVisible(path_);
  addAndMakeVisible(status_);
  addAndMakeVisible(progress_);

  open_.setDefault(true);
  open_.onClick = [this] {
    if (onOpen) onOpen();
  };
  refresh_.onClick = [this] {
    if (onRefresh) onRefresh();
  };
  update_.onClick = [this] {
    if (onUpdate) onUpdate();
  };
  int order = 1;
  for (juce::Component* c :
       std::initializer_list<juce::Component*>{&open_, &refresh_, &update_, &path_, &status_}) {
    c->setExplicitFocusOrder(order++);
    addAndMakeVisible(*c);
  }
  setFocusContainerType(FocusContainerType::keyboardFocusContainer);
  setSize(Look::kWidth, Look::kHeight);
}

void MainWindowContent::setVersionLabel(const std::string& text) {
  version_.setText(text, juce::dontSendNotification);
}

void MainWindowContent::setPath(const std::string& text) {
  path_.setText(juce::String::fromUTF8(text.c_str()), false);
}

void MainWindowContent::setComponentLabel(const std::string& text) {
  component_.setText(text, juce::dontSendNotification);
}

void MainWindowContent::setProcessLabel(const std::string& text) {
  process_.setText(text, juce::dontSendNotification);
}

void MainWindowContent::setStatus(const std::string& text) {
  status_.setText(text, false);
}

void MainWindowContent::setProgress(int value) {
  progress_.setPercent(value);
}

void MainWindowContent::focusSensibleControl() {
  for (DarkButton* button : {&open_, &update_, &refresh_}) {
    if (button->isEnabled()) {
      setWantsKeyboardFocus(false);
      return button->grabKeyboardFocus();
    }
  }
  // Only the window's own keys are left (Ctrl+Q); the path and status fields
  // would take them for themselves.
  setWantsKeyboardFocus(true);
  grabKeyboardFocus();
}

void MainWindowContent::enableButton(MacButton which, bool enabled) {
  const bool hadFocus = button(which).hasKeyboardFocus(false) || hasKeyboardFocus(false);
  button(which).setEnabled(enabled);
  if (hadFocus) focusSensibleControl();
}

void MainWindowContent::enlargeProgressBar() {
  barEnlarged_ = true;
  resized();
}

juce::Rectangle<int> MainWindowContent::panel() const {
  return {130, 318, 866, 78};
}

void MainWindowContent::paint(juce::Graphics& g) {
  Look::paintBackground(g, getLocalBounds());
  g.setColour(Look::kPanel);
  g.fillRoundedRectangle(panel().toFloat(), 8.0f);
}

void MainWindowContent::resized() {
  constexpr int stepX = 48, textX = 150, line = 24;
  version_.setBounds(getWidth() - 48 - 300, 20, 300, line);
  const int stepY[] = {64, 112, 188, 264, 420};
  for (size_t i = 0; i < steps_.size(); ++i) steps_[i].setBounds(stepX, stepY[i], 90, line);
  const int messageY[] = {64, 112, 138, 188, 264, 420};
  for (size_t i = 0; i < messages_.size(); ++i) messages_[i].setBounds(textX, messageY[i], 900, line);
  path_.setBounds(textX, 218, 640, 28);
  open_.setBounds(810, 220, 120, 24);
  refresh_.setBounds(946, 220, 120, 24);
  progress_.setBounds(barEnlarged_ ? Look::enlargedBar(kBarLayout) : kBarLayout);
  component_.setBounds(806, 334, 60, line);
  process_.setBounds(806, 362, 60, line);
  update_.setBounds(880, 348, 100, 24);
  status_.setBounds(textX, 470, 640, 28);
}

bool MainWindowContent::keyPressed(const juce::KeyPress& key) {
  if (key == juce::KeyPress::returnKey) {
    if (open_.isEnabled()) open_.triggerClick();
    return true;
  }
  if (key == juce::KeyPress('q', juce::ModifierKeys::ctrlModifier, 0) ||
      key == juce::KeyPress('w', juce::ModifierKeys::ctrlModifier, 0)) {
    if (onClose) onClose();
    return true;
  }
  return false;
}

bool MainWindowContent::isInterestedInFileDrag(const juce::StringArray& files) {
  return files.size() == 1 && files[0].endsWithIgnoreCase(".dat") && open_.isEnabled();
}

void MainWindowContent::filesDropped(const juce::StringArray& files, int, int) {
  if (isInterestedInFileDrag(files) && onFileDropped) onFileDropped(files[0].toStdString());
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_mac/gui/MainWindowContent.h"

#include "files/PathForDisplay.h"
#include "updater_mac/gui/MacWindowLook.h"
#include "updater_widgets/UpdaterFont.h"

namespace corvantide {

namespace Look = MacWindowLook;

namespace {

// There are five step labels for six messages: the third message sits under STEP 2 with no label
// of its own (see the y positions in resized).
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
const juce::Rectangle<int> kBarLayout(150, 354, 640, 20);
// Step 3's room for what the package holds, under the path.
const juce::Rectangle<int> kDetailsArea(150, 202, 916, 106);

}  // namespace

MainWindowContent::MainWindowContent()
    : open_("Open...", Look::customButton()),
      refresh_("Refresh", Look::customButton()),
      update_("Update", Look::customButton()),
      buttons_{&open_, &refresh_, &update_},
      progress_(Look::customProgressBar()),
      details_({UpdaterFont::points(13.0f), juce::Colours::white, Look::kBarFill}) {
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
  Look::styleLabel(overall_, juce::Colours::black);
  overall_.setFont(UpdaterFont::points(13.0f));
  overall_.setJustificationType(juce::Justification::centredRight);
  addAndMakeVisible(overall_);
  // The viewport does not own details_, because it is a member of this class. It starts hidden
  // (addChildComponent) until showPackageDetails.
  detailsView_.setViewedComponent(&details_, false);
  detailsView_.setScrollBarsShown(true, false);
  // The viewport takes no focus, so Tab goes round only the five controls below.
  detailsView_.setWantsKeyboardFocus(false);
  addChildComponent(detailsView_);
  Look::styleTextField(path_);
  Look::styleTextField(status_);
  addAndMakeVisible(path_);
  addAndMakeVisible(status_);
  addAndMakeVisible(progress_);

  // Open... is the default button; Return anywhere else also presses it (see keyPressed).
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
  // The explicit focus order 1 to 5 runs Open, Refresh, Update, path, status; this is the Tab
  // cycle.
  for (juce::Component* c :
       std::initializer_list<juce::Component*>{&open_, &refresh_, &update_, &path_, &status_}) {
    c->setExplicitFocusOrder(order++);
    addAndMakeVisible(*c);
  }
  // As a keyboard focus container, Tab wraps around inside this content instead of leaving it.
  setFocusContainerType(FocusContainerType::keyboardFocusContainer);
  setSize(Look::kWidth, Look::kHeight);
}

void MainWindowContent::setVersionLabel(const std::string& text) {
  version_.setText(text, juce::dontSendNotification);
}

// The path's bytes as the system gave them; those that are no UTF-8 show as
// replacement characters.
void MainWindowContent::setPath(const std::string& text) {
  // DisplayText turns the raw bytes into a string that is valid to show before conversion.
  path_.setText(juce::String::fromUTF8(DisplayText(text).c_str()), false);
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

void MainWindowContent::setOverallProgress(const std::string& text) {
  // The text is read as UTF-8; the other labels take the std::string directly.
  overall_.setText(juce::String::fromUTF8(text.c_str()), juce::dontSendNotification);
}

void MainWindowContent::showPackageDetails(const PackageDetails& details) {
  // The table gets the viewport's width minus the vertical scroll bar, so no content ends up under
  // the bar.
  details_.setSize(kDetailsArea.getWidth() - detailsView_.getScrollBarThickness(), 0);
  details_.setDetails(details);
  // Each new package's details start scrolled to the top.
  detailsView_.setViewPosition(0, 0);
  detailsView_.setVisible(true);
}

void MainWindowContent::clearPackageDetails() {
  // The view is hidden before the table is emptied, so the empty table is never shown.
  detailsView_.setVisible(false);
  details_.setDetails({});
}

void MainWindowContent::focusSensibleControl() {
  // The order differs from the Tab order: Open first, then Update, then Refresh.
  for (DarkButton* button : {&open_, &update_, &refresh_}) {
    if (button->isEnabled()) {
      // While a button can hold the focus, the content itself stops taking it.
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
  // The focus also counts as lost if the content itself holds it. For example, when the run ends
  // and Open is enabled again, focus moves from the content to Open.
  const bool hadFocus = button(which).hasKeyboardFocus(false) || hasKeyboardFocus(false);
  button(which).setEnabled(enabled);
  if (hadFocus) focusSensibleControl();
}

void MainWindowContent::enlargeProgressBar() {
  // The flag persists, so every later resized() keeps the bar at its enlarged size.
  barEnlarged_ = true;
  resized();
}

juce::Rectangle<int> MainWindowContent::panel() const {
  // The panel spans x 130 to 996 and y 338 to 410. It holds the overall text, the bar (y 354 to
  // 374, or 360 to 393 when enlarged), both counters and the Update button (y 360 to 388).
  return {130, 338, 866, 72};
}

void MainWindowContent::paint(juce::Graphics& g) {
  Look::paintBackground(g, getLocalBounds());
  g.setColour(Look::kPanel);
  g.fillRoundedRectangle(panel().toFloat(), 8.0f);
}

void MainWindowContent::resized() {
  // Every position is fixed for the 1126 x 552 window; nothing scales with its size.
  constexpr int stepX = 48, textX = 150, line = 24;
  version_.setBounds(getWidth() - 48 - 300, 14, 300, line);
  // The steps line up with the messages at the same y: STEP 3 with "Open the update file", STEP 4
  // with "Press Update", STEP 5 with the reboot line.
  const int stepY[] = {46, 84, 140, 312, 426};
  for (size_t i = 0; i < steps_.size(); ++i) steps_[i].setBounds(stepX, stepY[i], 90, line);
  const int messageY[] = {46, 84, 108, 140, 312, 426};
  for (size_t i = 0; i < messages_.size(); ++i) messages_[i].setBounds(textX, messageY[i], 900, line);
  path_.setBounds(textX, 168, 640, 28);
  open_.setBounds(810, 168, 120, 28);
  refresh_.setBounds(946, 168, 120, 28);
  detailsView_.setBounds(kDetailsArea);
  // Above the bar in the panel, the whole run; the bar; the two counters
  // beside it, one under the other.
  overall_.setBounds(textX, 340, 640, 16);
  progress_.setBounds(barEnlarged_ ? Look::enlargedBar(kBarLayout) : kBarLayout);
  component_.setBounds(806, 350, 60, line);
  process_.setBounds(806, 378, 60, line);
  update_.setBounds(880, 360, 100, 28);
  status_.setBounds(textX, 464, 640, 28);
}

bool MainWindowContent::keyPressed(const juce::KeyPress& key) {
  // A Return not taken by a focused button reaches here and presses Open... if it is enabled. It
  // is consumed either way, so it never goes further up.
  if (key == juce::KeyPress::returnKey) {
    if (open_.isEnabled()) open_.triggerClick();
    return true;
  }
  // All three keys go through onClose, which asks first during an update.
  if (key == juce::KeyPress::escapeKey || key == juce::KeyPress('q', juce::ModifierKeys::ctrlModifier, 0) ||
      key == juce::KeyPress('w', juce::ModifierKeys::ctrlModifier, 0)) {
    if (onClose) onClose();
    return true;
  }
  return false;
}

bool MainWindowContent::isInterestedInFileDrag(const juce::StringArray& files) {
  // A drop is accepted only for exactly one file ending in ".dat" (any case), and only while
  // Open... is enabled, the same condition as for the button.
  return files.size() == 1 && files[0].endsWithIgnoreCase(".dat") && open_.isEnabled();
}

void MainWindowContent::filesDropped(const juce::StringArray& files, int, int) {
  // The check is repeated because Open... may have been disabled between the start of the drag and
  // the drop.
  if (isInterestedInFileDrag(files) && onFileDropped) onFileDropped(files[0].toStdString());
}

}  // namespace corvantide

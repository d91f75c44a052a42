// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_win/gui/UpdateDialog.h"

#include "files/PathForDisplay.h"
#include "updater_win/gui/UpdateWindowLook.h"

namespace corvantide {

namespace Look = UpdateWindowLook;

// Every button gets the window's look; the one at the top left opens showWindowMenu.
UpdateDialog::UpdateDialog()
    : details_("Details...", Look::windowButtons()),
      selectFile_("SELECT DAT FILE", Look::windowButtons()),
      progress_(Look::progressBar()),
      startUpdate_("START UPDATE", Look::windowButtons()),
      menu_(juce::String::fromUTF8("\xe2\x89\xa1"), Look::windowButtons()) {
  // Sets a label's text without notifying listeners, styles it and shows it; white and
  // left-aligned unless told otherwise.
  const auto label = [this](juce::Label& l, const char* text, juce::Colour colour = juce::Colours::white,
                            juce::Justification justification = juce::Justification::centredLeft) {
    l.setText(text, juce::dontSendNotification);
    Look::styleLabel(l, colour, justification);
    addAndMakeVisible(l);
  };
  // Right-aligned at the top right; setVersionLabel replaces this text.
  label(version_, "Updater ", juce::Colours::white, juce::Justification::centredRight);
  label(step1_, "STEP 1");
  label(connect_, "Connect your Corvantide to your computer via USB.");
  label(step2_, "STEP 2");
  label(powerUp_, "Power up your Corvantide while holding the ARP ON + LATCH buttons.");
  label(release_, "When you see the CORVANTIDE logo, release the buttons.");
  label(step4_, "STEP 4 ");
  label(updateProgress_, "UPDATE PROGRESS");
  label(overall_, "", juce::Colours::white, juce::Justification::centredRight);
  // A long run's text narrows rather than lose its end.
  overall_.setMinimumHorizontalScale(0.7f);
  label(warning_, "Do not disconnect your Corvantide while the update is taking place!", Look::kOrange);
  label(step5_, "STEP 5");
  label(reboot_, "Reboot your Corvantide");
  label(note_, "Sub board matched failed, pass.", Look::kOrange);
  // This text stands until showNote replaces it; the note stays hidden until then and again after
  // hideNote.
  note_.setVisible(false);

  Look::styleReadOnlyBox(path_, juce::Justification::centredLeft);
  Look::styleReadOnlyBox(counter_, juce::Justification::centred);
  // The counter is the window's to show, not a stop of the keyboard.
  counter_.setWantsKeyboardFocus(false);
  // It takes no mouse clicks either, nor do its children.
  counter_.setInterceptsMouseClicks(false, false);
  addAndMakeVisible(path_);
  addAndMakeVisible(counter_);
  addAndMakeVisible(progress_);

  // The default button; Return also triggers it through keyPressed.
  selectFile_.setDefault(true);
  // Each handler is looked up at click time, so an owner may set onSelectFile, onStartUpdate and
  // onDetails after construction, or leave them empty.
  selectFile_.onClick = [this] {
    if (onSelectFile) onSelectFile();
  };
  startUpdate_.onClick = [this] {
    if (onStartUpdate) onStartUpdate();
  };
  details_.onClick = [this] {
    if (onDetails) onDetails();
  };
  menu_.onClick = [this] { showWindowMenu(); };
  menu_.setTooltip("Window menu (Alt+Space)");
  // The default button first: it has the focus when the window gets it.
  selectFile_.setExplicitFocusOrder(1);
  startUpdate_.setExplicitFocusOrder(2);
  details_.setExplicitFocusOrder(3);
  menu_.setExplicitFocusOrder(4);
  // The path box comes last, after every button.
  path_.setExplicitFocusOrder(5);
  for (DarkButton* button : {&selectFile_, &startUpdate_, &details_, &menu_}) addAndMakeVisible(*button);

  // Tab goes round the controls above; keys they leave come here.
  setFocusContainerType(FocusContainerType::keyboardFocusContainer);
  setSize(Look::kWidth, Look::kHeight);
}

void UpdateDialog::setVersionLabel(const std::string& text) {
  version_.setText(text, juce::dontSendNotification);
}

// The path's bytes as the system gave them; those that are no UTF-8 show as
// replacement characters.
void UpdateDialog::setPath(const std::string& text) {
  path_.setText(juce::String::fromUTF8(DisplayText(text).c_str()), false);
}

void UpdateDialog::setProgress(int percent) {
  progress_.setPercent(percent);
}

void UpdateDialog::setCounter(const std::string& text) {
  counter_.setText(text, false);
}

void UpdateDialog::setOverallProgress(const std::string& text) {
  overall_.setText(juce::String::fromUTF8(text.c_str()), juce::dontSendNotification);
}

void UpdateDialog::showNote(std::string_view text) {
  // Built from data and size, since a string_view need not end in a nul.
  note_.setText(juce::String(text.data(), text.size()), juce::dontSendNotification);
  note_.setVisible(true);
}

void UpdateDialog::hideNote() {
  note_.setVisible(false);
}

// Focus goes to the first enabled button in the order SELECT DAT FILE, START UPDATE, Details,
// menu; the menu button is never disabled here, so one is always found.
void UpdateDialog::focusSensibleControl() {
  for (DarkButton* button : {&selectFile_, &startUpdate_, &details_, &menu_}) {
    if (button->isEnabled()) return button->grabKeyboardFocus();
  }
}

void UpdateDialog::enable(DarkButton& button, bool enabled) {
  // JUCE would hand the focus of a disabled button to the path box, which
  // takes Escape, F1 and Alt+Space for itself.
  const bool hadFocus = button.hasKeyboardFocus(false);
  button.setEnabled(enabled);
  // Only a button that held the focus and has just been disabled moves it; enabling a button
  // leaves the focus where it is.
  if (hadFocus && !enabled) focusSensibleControl();
}

void UpdateDialog::enableSelectFile(bool enabled) {
  enable(selectFile_, enabled);
}

void UpdateDialog::enableStartUpdate(bool enabled) {
  enable(startUpdate_, enabled);
}

void UpdateDialog::enableDetails(bool enabled) {
  enable(details_, enabled);
}

void UpdateDialog::showWindowMenu() {
  juce::PopupMenu menu;
  menu.addItem(kCloseCommand, "Close", true, false);
  menu.addSeparator();
  menu.addItem(kAboutCommand, "About Corvantide Updater...");
  // The menu is asynchronous: the SafePointer makes the callback do nothing when the dialog has
  // been deleted before a choice comes.
  menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&menu_),
                     [safe = juce::Component::SafePointer<UpdateDialog>(this)](int chosen) {
                       if (safe == nullptr) return;
                       if (chosen == kAboutCommand && safe->onAbout) safe->onAbout();
                       if (chosen == kCloseCommand && safe->onClose) safe->onClose();
                     });
}

void UpdateDialog::paint(juce::Graphics& g) {
  Look::paintBackground(g, getLocalBounds().toFloat());
}

void UpdateDialog::resized() {
  // Steps 1 and 2 take the window's width for their long lines; steps 4 and
  // 5 name their part beside the heading.
  constexpr int left = 24, right = Look::kWidth - 24, width = right - left, line = 26;
  menu_.setBounds(left, 10, 30, 26);
  version_.setBounds(right - 300, 10, 300, line);
  step1_.setBounds(left, 44, width, line);
  connect_.setBounds(left, 70, width, line);
  step2_.setBounds(left, 104, width, line);
  powerUp_.setBounds(left, 130, width, line);
  release_.setBounds(left, 156, width, line);
  // The path box spans 24..410, Details 420..548, and SELECT DAT FILE runs from 560 to the right
  // margin; the progress row lines up with them (bar to 460, counter 470..544, START UPDATE from
  // 560).
  path_.setBounds(left, 196, 386, 32);
  details_.setBounds(420, 195, 128, 34);
  selectFile_.setBounds(560, 195, right - 560, 34);
  step4_.setBounds(left, 240, 84, line);
  updateProgress_.setBounds(left + 84, 240, 200, line);
  // The run's text takes the rest of the heading row, from 318 to the right margin.
  overall_.setBounds(left + 294, 240, right - left - 294, line);
  progress_.setBounds(left, 276, 436, 24);
  counter_.setBounds(470, 274, 74, 28);
  startUpdate_.setBounds(560, 271, right - 560, 34);
  warning_.setBounds(left, 314, width, line);
  step5_.setBounds(left, 346, 84, line);
  reboot_.setBounds(left + 84, 346, 400, line);
  // The note's line below step 5 is reserved even while the note is hidden.
  note_.setBounds(left, 374, width, line);
}

bool UpdateDialog::keyPressed(const juce::KeyPress& key) {
  // Return is taken even when SELECT DAT FILE is disabled, so it then does nothing rather than
  // pass to another control.
  if (key == juce::KeyPress::returnKey) {
    if (selectFile_.isEnabled()) selectFile_.triggerClick();
    return true;
  }
  // Escape, F1 and Alt+Space are consumed even when no handler is set.
  if (key == juce::KeyPress::escapeKey) {
    if (onClose) onClose();
    return true;
  }
  if (key == juce::KeyPress::F1Key) {
    if (onAbout) onAbout();
    return true;
  }
  // Alt+Space opens the same menu as the button at the top left.
  if (key == juce::KeyPress(juce::KeyPress::spaceKey, juce::ModifierKeys::altModifier, 0)) {
    showWindowMenu();
    return true;
  }
  return false;
}

bool UpdateDialog::isInterestedInFileDrag(const juce::StringArray& files) {
  // Accepts exactly one file ending in .dat, in any case, so a drop is refused whenever the SELECT
  // DAT FILE button is disabled.
  return files.size() == 1 && files[0].endsWithIgnoreCase(".dat") && selectFile_.isEnabled();
}

void UpdateDialog::filesDropped(const juce::StringArray& files, int, int) {
  // The test is repeated at the drop, since the button may have been disabled after the drag
  // began.
  if (isInterestedInFileDrag(files) && onFileDropped) onFileDropped(files[0].toStdString());
}

juce::StringArray UpdateDialog::labelTexts() const {
  // The 13 labels' texts in a fixed order, the note's included even while it is hidden.
  juce::StringArray texts;
  for (const juce::Label* l : {&version_, &step1_, &connect_, &step2_, &powerUp_, &release_, &step4_,
                               &updateProgress_, &overall_, &warning_, &step5_, &reboot_, &note_}) {
    texts.add(l->getText());
  }
  return texts;
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/files/BankFileDialog.h"

#include "manager/gui/files/FileChoiceRules.h"
#include "manager/gui/files/FileTexts.h"

namespace corvantide {
namespace {

constexpr int kMargin = 10;
constexpr int kInstructionsHeight = 30;
constexpr int kButtonHeight = 28;
constexpr int kButtonWidth = 100;
// The instructions' colour while they show a problem.
constexpr juce::uint32 kProblemText = 0xFFFF6060;

// A warning with a single OK button and no callback: closing it only dismisses it.
void showAlert(juce::Component* owner, const juce::String& title, const juce::String& text) {
  juce::AlertWindow::showAsync(juce::MessageBoxOptions()
                                   .withIconType(juce::MessageBoxIconType::WarningIcon)
                                   .withTitle(title)
                                   .withMessage(text)
                                   .withButton(filetexts::kOkButton)
                                   .withAssociatedComponent(owner),
                               nullptr);
}

}  // namespace

// Lays the window's parts out: instructions on top, the list, the buttons
// along the bottom.
class BankFileDialog::Content : public juce::Component {
 public:
  explicit Content(BankFileDialog& box) : box_(box) {
    addAndMakeVisible(box_.instructions_);
    addAndMakeVisible(*box_.browser_);
    addAndMakeVisible(box_.actionButton_);
    addAndMakeVisible(box_.cancelButton_);
    // Added hidden; the constructor shows it only in save mode.
    addChildComponent(box_.newFolderButton_);
  }

  // Worked layout for a content 600 wide: the area runs from x 10 to 590. New Folder takes 10–110,
  // Cancel takes 490–590, and after a 10-pixel gap the action button takes 380–480. The list fills
  // what is left between the instructions and the buttons.
  void resized() override {
    auto area = getLocalBounds().reduced(kMargin);
    box_.instructions_.setBounds(area.removeFromTop(kInstructionsHeight));
    auto buttons = area.removeFromBottom(kButtonHeight);
    // This leaves a 10-pixel gap between the list and the button row.
    area.removeFromBottom(kMargin);
    box_.browser_->setBounds(area);
    box_.newFolderButton_.setBounds(buttons.removeFromLeft(kButtonWidth));
    box_.cancelButton_.setBounds(buttons.removeFromRight(kButtonWidth));
    buttons.removeFromRight(kMargin);
    box_.actionButton_.setBounds(buttons.removeFromRight(kButtonWidth));
  }

  void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(BankFileListLook::kBackground)); }

 private:
  BankFileDialog& box_;
};

BankFileDialog::BankFileDialog(Options options, Finished finished)
    : juce::DocumentWindow(options.title, juce::Colour(BankFileListLook::kBackground),
                           juce::DocumentWindow::closeButton, false),
      options_(std::move(options)),
      finished_(std::move(finished)) {
  // The look stays set until the last step of the destructor, after the content and the list are
  // gone.
  setLookAndFeel(&looks_);
  // The unique_ptr owns the list. Content only adds it as a child, which is why the destructor
  // clears the content before resetting the list.
  browser_ = std::make_unique<BankFileList>(options_.mode, options_.folder, options_.mask,
                                            options_.filterDescription, options_.filenameLabel);
  browser_->addListener(this);
  // Escape typed while the name box has focus cancels too, just as it does through the Cancel
  // shortcut and keyPressed.
  if (auto* box = browser_->filenameBox()) box->onEscapeKey = [this] { cancel(); };

  instructions_.setText(options_.instructions, juce::dontSendNotification);
  instructions_.setFont(juce::Font(15.0f));
  actionButton_.setButtonText(options_.actionButton);
  // Return triggers the action button, and so confirm().
  actionButton_.addShortcut(juce::KeyPress(juce::KeyPress::returnKey));
  actionButton_.onClick = [this] { confirm(); };
  cancelButton_.setButtonText(filetexts::kCancelButton);
  cancelButton_.addShortcut(juce::KeyPress(juce::KeyPress::escapeKey));
  cancelButton_.onClick = [this] { cancel(); };
  newFolderButton_.setButtonText(filetexts::kNewFolderButton);
  newFolderButton_.onClick = [this] { askForNewFolder(); };
  newFolderButton_.setVisible(options_.mode == Mode::Save);

  setUsingNativeTitleBar(false);
  setTitleBarHeight(26);
  setResizable(true, false);
  // The window owns the content. With false as the second argument, the window's size (set next)
  // decides the content's size, not the other way round.
  setContentOwned(new Content(*this), false);
  setSize(options_.width, options_.height);
  setWantsKeyboardFocus(true);
}

BankFileDialog::~BankFileDialog() {
  // The steps run in order: stop listening, remove the content (which refers back to this dialog
  // and holds the list as a child), destroy the list, then detach the look while nothing uses it
  // any more.
  browser_->removeListener(this);
  clearContentComponent();
  browser_.reset();
  setLookAndFeel(nullptr);
}

void BankFileDialog::launch(Options options, Finished finished, juce::Component* around) {
  // Nothing here keeps this pointer. enterModalState below is asked to delete the window when it
  // is dismissed, and finish() dismisses it.
  auto* box = new BankFileDialog(std::move(options), std::move(finished));
  box->addToDesktop(juce::ComponentPeer::windowHasDropShadow | juce::ComponentPeer::windowAppearsOnTaskbar);
  if (around != nullptr)
    box->centreAroundComponent(around, box->getWidth(), box->getHeight());
  else
    box->centreWithSize(box->getWidth(), box->getHeight());
  box->setVisible(true);
  // No modal loop runs: the call returns at once, and the answer arrives through finished_.
  box->enterModalState(true, nullptr, true);
  box->toFront(true);
  // Typing goes to the name box once the window is on the screen.
  juce::Component::SafePointer<BankFileDialog> shown(box);
  juce::MessageManager::callAsync([shown] {
    if (shown == nullptr) return;
    auto* name = shown->browser().filenameBox();
    // A read-only name box (several-file open mode) cannot take typing, so focus goes to the list
    // instead.
    if (name != nullptr && !name->isReadOnly())
      name->grabKeyboardFocus();
    else
      shown->browser().grabKeyboardFocus();
  });
}

void BankFileDialog::finish(Answer answer) {
  // This guard makes a second answer, such as Escape followed by the close button, or a late
  // overwrite alert, do nothing.
  if (answered_) return;
  answered_ = true;
  // The callback may open the next dialog; this one goes once it has answered.
  const auto finished = std::move(finished_);
  // A dialog built directly and never launched is not modal, so this is skipped for it and the
  // callback still runs.
  if (isCurrentlyModal(false)) exitModalState(0);
  if (finished) finished(answer);
}

void BankFileDialog::confirm() {
  if (answered_) return;
  Answer answer{true, browser_->chosenFiles()};
  // In save mode the typed file is rebuilt through withExtension against the list's folder, so a
  // name without the extension gets it.
  if (options_.mode == Mode::Save && !answer.files.isEmpty())
    answer.files = {withExtension(answer.files.getFirst(), browser_->getRoot(), options_.extension)};
  // A refused choice returns here, and the window stays open with the reason shown.
  if (refused(answer)) return;
  // Open modes, and a save with an empty name box, answer at once with no overwrite question.
  if (options_.mode != Mode::Save || answer.files.isEmpty()) {
    finish(std::move(answer));
    return;
  }
  const auto file = answer.files.getFirst();
  // The overwrite question is asked only when the options request it and the file already exists.
  if (!options_.askBeforeOverwriting || !file.existsAsFile()) {
    finish(std::move(answer));
    return;
  }
  // If the dialog is gone by the time the alert answers, the weak reference is null and nothing is
  // called.
  juce::WeakReference<BankFileDialog> self(this);
  juce::AlertWindow::showAsync(juce::MessageBoxOptions()
                                   .withIconType(juce::MessageBoxIconType::WarningIcon)
                                   .withTitle(filetexts::kOverwriteTitle)
                                   .withMessage(overwriteQuestion(file))
                                   .withButton(filetexts::kOverwriteButton)
                                   .withButton(filetexts::kCancelButton)
                                   .withAssociatedComponent(this),
                               [self, answer](int result) {
                                 // Result 1 is the first button, Overwrite. Cancel returns 0,
                                 // which leaves the chooser open and unanswered.
                                 if (result == 1 && self != nullptr) self->finish(answer);
                               });
}

bool BankFileDialog::refused(const Answer& answer) {
  // Without a problemOf check, nothing is ever refused.
  if (!options_.problemOf) return false;
  // The check gets the first chosen file, or File() when nothing was chosen.
  problem_ = options_.problemOf(answer.files.isEmpty() ? juce::File() : answer.files.getFirst());
  // An acceptable choice brings back the instructions and their default colour, which clears a
  // problem shown by an earlier attempt.
  if (problem_.isEmpty()) {
    instructions_.setText(options_.instructions, juce::dontSendNotification);
    instructions_.removeColour(juce::Label::textColourId);
    return false;
  }
  instructions_.setText(problem_, juce::dontSendNotification);
  instructions_.setColour(juce::Label::textColourId, juce::Colour(kProblemText));
  if (options_.showStatusMessage) options_.showStatusMessage(problem_);
  // Focus returns to an editable name box so that the typed name can be corrected.
  if (auto* name = browser_->filenameBox(); name != nullptr && !name->isReadOnly()) name->grabKeyboardFocus();
  return true;
}

void BankFileDialog::cancel() {
  // An empty Answer: not confirmed, with no files.
  finish({});
}

void BankFileDialog::closeButtonPressed() {
  cancel();
}

bool BankFileDialog::keyPressed(const juce::KeyPress& key) {
  // Escape anywhere in the window cancels.
  if (key == juce::KeyPress::escapeKey) {
    cancel();
    return true;
  }
  return juce::DocumentWindow::keyPressed(key);
}

void BankFileDialog::askForNewFolder() {
  // The alert is created with new. enterModalState below deletes it when it is dismissed.
  auto* alert = new juce::AlertWindow(filetexts::kNewFolderTitle, filetexts::kNewFolderMessage,
                                      juce::MessageBoxIconType::NoIcon, this);
  alert->setLookAndFeel(&looks_);
  alert->addTextEditor(filetexts::kNewFolderField, filetexts::kNewFolderDefault);
  // Return answers 1 (create) and Escape answers 0 (cancel).
  alert->addButton(filetexts::kCreateFolderButton, 1, juce::KeyPress(juce::KeyPress::returnKey));
  alert->addButton(filetexts::kCancelButton, 0, juce::KeyPress(juce::KeyPress::escapeKey));
  juce::WeakReference<BankFileDialog> self(this);
  // The callback reads the typed name from the alert and detaches looks_ from it. A folder is
  // created only for Create, and only while the dialog still exists.
  alert->enterModalState(true, juce::ModalCallbackFunction::create([self, alert](int result) {
                           const auto name = alert->getTextEditorContents(filetexts::kNewFolderField);
                           alert->setLookAndFeel(nullptr);
                           if (result == 1 && self != nullptr) self->newFolderNamed(name);
                         }),
                         true);
}

void BankFileDialog::newFolderNamed(const juce::String& typedName) {
  // The typed name is checked against the list's current folder. Each step gives back an empty
  // text on success, so creation is tried only when the check found no problem.
  const auto check = checkNewFolder(browser_->getRoot(), typedName);
  auto problem = check.problem;
  if (problem.isEmpty()) problem = createNewFolder(check.folder);
  if (problem.isNotEmpty()) {
    showAlert(this, filetexts::kNewFolderTitle, problem);
    return;
  }
  // The list is reread so the new folder shows up in it.
  browser_->refresh();
}

}  // namespace corvantide

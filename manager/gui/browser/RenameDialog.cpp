// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/browser/RenameDialog.h"

#include "manager/data/NameRules.h"

namespace corvantide {

// Leaving an editor puts its caret at the end and highlights nothing.
class RenameDialog::CaretToEndOnLeave : public juce::TextEditor::Listener {
 public:
  void textEditorFocusLost(juce::TextEditor& editor) override {
    editor.moveCaretToEnd();
    editor.setHighlightedRegion({});
  }
};

// Exactly three names mean multi. Otherwise only the first name is used, in the editor with the
// multi name's id, so editorNames and the initial focus find it under that id in both modes.
RenameDialog::RenameDialog(const juce::String& title, const juce::StringArray& currentNames, int maxLength,
                           StatusLine showStatusMessage)
    : juce::AlertWindow(title, {}, juce::MessageBoxIconType::NoIcon),
      maxLength_(maxLength),
      multi_(currentNames.size() == 3),
      showStatusMessage_(std::move(showStatusMessage)),
      textListener_(std::make_unique<CaretToEndOnLeave>()) {
  setLookAndFeel(&look_);
  if (!multi_) {
    addTextEditor(kMultiNameEditor, currentNames[0], "Single Name:");
  } else {
    addTextEditor(kMultiNameEditor, currentNames[0], "Multi Name:");
    addTextEditor(kUpperNameEditor, currentNames[1], "Upper Name:");
    addTextEditor(kLowerNameEditor, currentNames[2], "Lower Name:");
  }
  // In single mode, the upper and lower editors were never added, so getTextEditor returns null
  // for them and they are skipped.
  for (const char* name : {kMultiNameEditor, kUpperNameEditor, kLowerNameEditor}) {
    if (auto* editor = getTextEditor(name)) {
      editor->addListener(textListener_.get());
      // Return reaches the window, which answers like OK.
      editor->setEscapeAndReturnKeysConsumed(false);
    }
  }
  if (multi_) {
    toggle_ = std::make_unique<juce::ToggleButton>(kNamePartsToggle);
    toggle_->setSize(200, 40);
    toggle_->onClick = [this] { namePartsToggled(); };
    addCustomComponent(toggle_.get());
  }
  // OK returns 1 and CANCEL returns 0. OK's click is replaced below, so it ends the dialog only
  // through okPressed.
  addButton(kRenameOk, 1, juce::KeyPress(juce::KeyPress::returnKey));
  addButton(kRenameCancel, 0, juce::KeyPress(juce::KeyPress::escapeKey));
  // A name that fails its check keeps the dialog open with what was typed.
  for (auto* child : getChildren())
    if (auto* button = dynamic_cast<juce::TextButton*>(child); button && button->getButtonText() == kRenameOk)
      button->onClick = [this] { okPressed(); };
}

// A failing name is shown both in the dialog's message and in the status line; the dialog stays
// open with the typed text.
void RenameDialog::okPressed() {
  if (const auto problem = firstProblem()) {
    problem_ = *problem;
    setMessage(problem_);
    if (showStatusMessage_) showStatusMessage_(*problem);
    return;
  }
  exitModalState(1);
}

// Names are checked in the order multi, upper, lower, and the first problem found is returned.
std::optional<juce::String> RenameDialog::firstProblem() const {
  for (const auto& name : editorNames())
    if (const auto problem = nameProblem(name, maxLength_)) return juce::String(*problem);
  return std::nullopt;
}

// The listener is removed before textListener_ is destroyed, and the toggle, the only custom
// component at index 0, is detached before toggle_ deletes it. The look is reset before look_ is
// destroyed.
RenameDialog::~RenameDialog() {
  for (const char* name : {kMultiNameEditor, kUpperNameEditor, kLowerNameEditor})
    if (auto* editor = getTextEditor(name)) editor->removeListener(textListener_.get());
  if (toggle_ != nullptr) removeCustomComponent(0);
  setLookAndFeel(nullptr);
}

void RenameDialog::askForNames(const juce::StringArray& currentNames, const juce::String& title,
                               int maxLength, juce::Component* mainWindow, StatusLine showStatusMessage,
                               NamesChosen chosen) {
  // The dialog is created on the heap and given to enterModalState with delete-when-dismissed set.
  auto* dialog = new RenameDialog(title, currentNames, maxLength, std::move(showStatusMessage));
  if (mainWindow != nullptr) {
    auto* top = mainWindow->getTopLevelComponent();
    top->addAndMakeVisible(dialog);
    dialog->setCentrePosition(top->getLocalBounds().getCentre());
  } else {
    dialog->centreWithSize(dialog->getWidth(), dialog->getHeight());
    dialog->setVisible(true);
  }
  // The callback reads the names from the dialog itself. A cancel, or a name failing its check,
  // reaches the caller as an empty array.
  dialog->enterModalState(true, juce::ModalCallbackFunction::create([dialog, chosen](int result) {
                            const auto names = dialog->namesFor(result);
                            if (chosen) chosen(names);
                          }),
                          true);
  if (auto* editor = dialog->getTextEditor(kMultiNameEditor)) editor->grabKeyboardFocus();
}

juce::StringArray RenameDialog::editorNames() const {
  juce::StringArray names{getTextEditorContents(kMultiNameEditor)};
  if (multi_)
    names.addArray({getTextEditorContents(kUpperNameEditor), getTextEditorContents(kLowerNameEditor)});
  return names;
}

// The names are checked again here, so a result of 1 with a failing name still gives an empty
// answer.
juce::StringArray RenameDialog::namesFor(int result) const {
  if (result != 1) return {};
  if (const auto problem = firstProblem()) {
    if (showStatusMessage_) showStatusMessage_(*problem);
    return {};
  }
  return editorNames();
}

// The part names are derived once, from the multi name at the moment of the click, and do not
// follow later typing. Turning the toggle off makes the editors editable again and restores the
// normal colour but keeps the derived text.
void RenameDialog::namePartsToggled() {
  const bool on = toggle_->getToggleState();
  const auto multiName = getTextEditorContents(kMultiNameEditor);
  const std::pair<const char*, NamePart> parts[] = {{kUpperNameEditor, NamePart::Upper},
                                                    {kLowerNameEditor, NamePart::Lower}};
  for (const auto& [editorName, part] : parts) {
    auto* editor = getTextEditor(editorName);
    if (editor == nullptr) continue;
    editor->setReadOnly(on);
    if (on) editor->setText(derivePartName(multiName, part), false);
    const auto colour = on ? juce::Colour(kDerivedNameColour) : findColour(juce::TextEditor::textColourId);
    editor->applyColourToAllText(colour, true);
  }
}

}  // namespace corvantide

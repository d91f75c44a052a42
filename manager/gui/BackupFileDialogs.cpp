// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/BackupFileDialogs.h"

#include "manager/gui/ManagerAlerts.h"
#include "manager/gui/files/FileDialogs.h"

namespace corvantide {
namespace {

// Brace initialisation copies the fields in the order title, message, nameLabel, mask, folder, so
// FileChoice must keep that member order.
FileChoice fileChoiceOf(const BackupFileChoice& choice) {
  return {choice.title, choice.message, choice.nameLabel, choice.mask, choice.folder};
}

// A default-constructed juce::File reaches PathChosen as an empty string rather than a path.
FileChosen answerWithPath(BackupDialogs::PathChosen chosen) {
  return [chosen = std::move(chosen)](const juce::File& file) {
    chosen(file == juce::File() ? std::string() : file.getFullPathName().toStdString());
  };
}

}  // namespace

// The default extension is the mask's text after its last dot; e.g. "*.bak" gives "bak".
void BackupFileDialogs::chooseNewBackup(const BackupFileChoice& choice, PathChosen chosen) {
  // Writing over a backup starts from its content: the dialog asks first.
  chooseNewFile(fileChoiceOf(choice), choice.mask.fromLastOccurrenceOf(".", false, false), true,
                showStatusMessage_, answerWithPath(std::move(chosen)), &owner_);
}

void BackupFileDialogs::chooseExistingBackup(const BackupFileChoice& choice, PathChosen chosen) {
  chooseExistingFile(fileChoiceOf(choice), showStatusMessage_, answerWithPath(std::move(chosen)), &owner_);
}

// YES returns 1 and NO returns 0. Only 1 reaches Confirmed as true, so any other result counts as
// a refusal.
void BackupFileDialogs::confirm(const BackupWarning& warning, Confirmed confirmed) {
  auto alert =
      makeAlert(warning.title, warning.message, juce::MessageBoxIconType::WarningIcon, look_, &owner_);
  alert->addButton(warning.yes, 1, juce::KeyPress(juce::KeyPress::returnKey));
  alert->addButton(warning.no, 0, juce::KeyPress(juce::KeyPress::escapeKey));
  runAlert(std::move(alert), [confirmed = std::move(confirmed)](int result) { confirmed(result == 1); });
}

}  // namespace corvantide

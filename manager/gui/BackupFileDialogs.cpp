#include "manager/gui/BackupFileDialogs.h"

#include "manager/gui/ManagerAlerts.h"

namespace corvantide {

void BackupFileDialogs::chooseNewBackup(const BackupFileChoice& choice, PathChosen chosen) {
  launch(choice,
         juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
             juce::FileBrowserComponent::warnAboutOverwriting,
         [chosen, extension = choice.mask.fromLastOccurrenceOf(".", false, false)](const std::string& path) {
           // A name typed without the backup's extension gets it.
           juce::File file(juce::String::fromUTF8(path.c_str()));
           if (path.empty() || file.hasFileExtension(extension)) {
             chosen(path);
             return;
           }
           chosen(file.withFileExtension(extension).getFullPathName().toStdString());
         });
}

void BackupFileDialogs::chooseExistingBackup(const BackupFileChoice& choice, PathChosen chosen) {
  launch(choice, juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
         std::move(chosen));
}

void BackupFileDialogs::launch(const BackupFileChoice& choice, int flags, PathChosen chosen) {
  chooser_ = std::make_unique<juce::FileChooser>(choice.title + " - " + choice.message, choice.folder,
                                                 choice.mask, false);
  chooser_->launchAsync(flags, [chosen = std::move(chosen)](const juce::FileChooser& chooser) {
    const juce::File file = chooser.getResult();
    chosen(file == juce::File() ? std::string() : file.getFullPathName().toStdString());
  });
}

void BackupFileDialogs::confirm(const BackupWarning& warning, Confirmed confirmed) {
  auto alert =
      makeAlert(warning.title, warning.message, juce::MessageBoxIconType::WarningIcon, look_, &owner_);
  alert->addButton(warning.yes, 1, juce::KeyPress(juce::KeyPress::returnKey));
  alert->addButton(warning.no, 0, juce::KeyPress(juce::KeyPress::escapeKey));
  runAlert(std::move(alert), [confirmed = std::move(confirmed)](int result) { confirmed(result == 1); });
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/files/FileDialogs.h"

#include "manager/data/BankArchive.h"
#include "manager/data/BankFileChange.h"
#include "manager/data/ChangeDescriptions.h"
#include "manager/gui/files/BankImport.h"
#include "manager/gui/files/FileChoiceRules.h"
#include "manager/gui/files/FileTexts.h"

namespace corvantide {
namespace {

// Every chooser built here has this fixed size.
constexpr int kDialogWidth = 600;
constexpr int kDialogHeight = 500;

// Copies the FileChoice fields plus the shared filter text and size. Each *Options function then
// adds its mode and action button on top.
BankFileDialog::Options baseOptions(const FileChoice& choice) {
  BankFileDialog::Options options;
  options.title = choice.title;
  options.instructions = choice.instructions;
  options.filenameLabel = choice.filenameLabel;
  options.mask = choice.mask;
  options.filterDescription = filetexts::kFilterDescription;
  options.folder = choice.folder;
  options.width = kDialogWidth;
  options.height = kDialogHeight;
  return options;
}

// Nothing is shown when no callback is set or the text is empty. An accepted choice (empty
// problem) therefore prints nothing.
void show(const StatusLine& line, const juce::String& text) {
  if (line && text.isNotEmpty()) line(text);
}

}  // namespace

BankFileDialog::Options newFileOptions(const FileChoice& choice, const juce::String& extension,
                                       bool mayReplace) {
  auto options = baseOptions(choice);
  options.mode = BankFileDialog::Mode::Save;
  options.actionButton = filetexts::kCreateButton;
  options.extension = extension;
  // With replacing allowed, an existing file brings up the overwrite question instead of being
  // refused by problemOf.
  options.askBeforeOverwriting = mayReplace;
  // A used name or none keeps the dialog open with what was typed.
  options.problemOf = [mayReplace](const juce::File& chosen) { return newFileProblem(chosen, mayReplace); };
  return options;
}

BankFileDialog::Options existingFileOptions(const FileChoice& choice) {
  auto options = baseOptions(choice);
  options.mode = BankFileDialog::Mode::Open;
  options.actionButton = filetexts::kOpenButton;
  return options;
}

// OpenMultiple lets answer.files hold several banks. The start folder is the last import folder
// while it exists, else Packs.
BankFileDialog::Options importOptions(const ManagerSettingsStore& settings) {
  auto options = baseOptions({filetexts::kImportTitle, filetexts::kImportInstructions,
                              filetexts::kImportLabel, filetexts::kImportMask, importStartFolder(settings)});
  options.mode = BankFileDialog::Mode::OpenMultiple;
  options.actionButton = filetexts::kImportButton;
  return options;
}

FileChoice newBankChoice(bool multi, const juce::File& folder) {
  return {multi ? "New Multi Bank" : "New Single Bank",
          multi ? "Name your new multi bank." : "Name your new single bank.",
          "New Bank Name:", multi ? kMultiBankMask : kSingleBankMask, folder};
}

juce::File answerNewFile(const BankFileDialog::Answer& answer, bool mayReplace,
                         const StatusLine& showStatusMessage) {
  // A cancelled dialog gives File() and no message.
  if (!answer.confirmed) return {};
  // A confirmed answer without files becomes File(), which newFileProblem reports as the
  // missing-name text.
  const auto file = answer.files.isEmpty() ? juce::File() : answer.files.getFirst();
  const auto problem = newFileProblem(file, mayReplace);
  show(showStatusMessage, problem);
  // The answer is checked with the same rule as problemOf. A refused choice yields File() and
  // leaves its message in the status line.
  return problem.isEmpty() ? file : juce::File();
}

juce::File answerExistingFile(const BankFileDialog::Answer& answer, const StatusLine& showStatusMessage) {
  if (!answer.confirmed) return {};
  const auto file = answer.files.isEmpty() ? juce::File() : answer.files.getFirst();
  const auto problem = openFileProblem(file);
  show(showStatusMessage, problem);
  return problem.isEmpty() ? file : juce::File();
}

int answerImport(const BankFileDialog::Answer& answer, ManagerSettingsStore& settings,
                 const StatusLine& showStatusMessage, const StatusLine& showProblem) {
  // Cancelling copies nothing, remembers no folder and says nothing.
  if (!answer.confirmed) return 0;
  return importBanks(answer.files, settings, showStatusMessage, showProblem);
}

void chooseNewFile(const FileChoice& choice, const juce::String& extension, bool mayReplace,
                   StatusLine showStatusMessage, FileChosen chosen, juce::Component* around) {
  auto options = newFileOptions(choice, extension, mayReplace);
  // The dialog gets its copy of the status line before the callback below moves showStatusMessage
  // away. Swapping these steps would hand the dialog an empty callback.
  options.showStatusMessage = showStatusMessage;
  BankFileDialog::launch(
      std::move(options),
      [mayReplace, line = std::move(showStatusMessage), chosen = std::move(chosen)](const auto& answer) {
        const auto file = answerNewFile(answer, mayReplace, line);
        // `chosen` hears every answer, cancellation included, with File() when nothing was
        // accepted.
        if (chosen) chosen(file);
      },
      around);
}

void chooseExistingFile(const FileChoice& choice, StatusLine showStatusMessage, FileChosen chosen,
                        juce::Component* around) {
  BankFileDialog::launch(
      existingFileOptions(choice),
      [line = std::move(showStatusMessage), chosen = std::move(chosen)](const auto& answer) {
        const auto file = answerExistingFile(answer, line);
        if (chosen) chosen(file);
      },
      around);
}

void importWithDialog(ManagerSettingsStore& settings, StatusLine showStatusMessage, StatusLine showProblem,
                      std::function<void(int copied)> done, juce::Component* around) {
  BankFileDialog::launch(
      importOptions(settings),
      [&settings, line = std::move(showStatusMessage), problem = std::move(showProblem),
       done = std::move(done)](const auto& answer) {
        const int copied = answerImport(answer, settings, line, problem);
        // `done` also runs on cancel, then with 0.
        if (done) done(copied);
      },
      around);
}

void createBankWithDialog(bool multi, const juce::File& folder, StatusLine showStatusMessage,
                          FileChosen created, juce::Component* around) {
  // mayReplace is false, so an existing bank name is refused rather than replaced.
  chooseNewFile(
      newBankChoice(multi, folder), multi ? kMultiBankExtension : kSingleBankExtension, false,
      showStatusMessage,
      [created = std::move(created)](const juce::File& file) {
        // File() (cancelled or refused) goes straight to `created`. A chosen file reaches
        // `created` only if the empty bank was written; otherwise nothing is called.
        if (file != juce::File() &&
            !createEmptyBankFile(file.getFullPathName().toStdString(), nullptr, newChange(changes::kNewBank)))
          return;
        if (created) created(file);
      },
      around);
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file dialogs the main window and the browsers open, each asking
// asynchronously and answering once on the message thread:
//
//   chooseNewFile      a new bank or backup file ("Create"); a used name or
//                      none keeps the dialog open with the problem in it
//   chooseExistingFile an existing file ("Open")
//   importWithDialog   "Import Bank": the chosen banks are copied into Packs
//   createBankWithDialog  "New Bank": a new empty bank file of the mode
//
// The answer...() functions are what each dialog does with the chooser's
// answer; they hold every rule and message and are used without a window in
// tests.
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "manager/data/StatusLine.h"
#include "manager/gui/files/BankFileDialog.h"
#include "manager/gui/files/ManagerSettingsStore.h"

namespace corvantide {

struct FileChoice {
  juce::String title;
  juce::String instructions;   // the line above the list
  juce::String filenameLabel;  // beside the name box
  juce::String mask;           // such as "*.corva"
  juce::File folder;           // where the chooser starts
};

using FileChosen = std::function<void(const juce::File& file)>;  // File() when none

// mayReplace: an existing file is asked about and then taken (a backup),
// rather than refused with "Name already used, please use another name."
// (a new bank never replaces a bank).
void chooseNewFile(const FileChoice& choice, const juce::String& extension, bool mayReplace,
                   StatusLine showStatusMessage, FileChosen chosen, juce::Component* around = nullptr);
void chooseExistingFile(const FileChoice& choice, StatusLine showStatusMessage, FileChosen chosen,
                        juce::Component* around = nullptr);
// `done` gets the number of banks copied into Packs; the files not imported
// are named to `showProblem` (importBanks).
void importWithDialog(ManagerSettingsStore& settings, StatusLine showStatusMessage, StatusLine showProblem,
                      std::function<void(int copied)> done = {}, juce::Component* around = nullptr);
// Asks for a new ".corva" (".corvamulti") file in `folder` and creates it empty.
void createBankWithDialog(bool multi, const juce::File& folder, StatusLine showStatusMessage,
                          FileChosen created = {}, juce::Component* around = nullptr);

// The chooser options of each dialog.
BankFileDialog::Options newFileOptions(const FileChoice& choice, const juce::String& extension,
                                       bool mayReplace);
BankFileDialog::Options existingFileOptions(const FileChoice& choice);
BankFileDialog::Options importOptions(const ManagerSettingsStore& settings);
FileChoice newBankChoice(bool multi, const juce::File& folder);

// What each dialog makes of the chooser's answer.
juce::File answerNewFile(const BankFileDialog::Answer& answer, bool mayReplace,
                         const StatusLine& showStatusMessage);
juce::File answerExistingFile(const BankFileDialog::Answer& answer, const StatusLine& showStatusMessage);
int answerImport(const BankFileDialog::Answer& answer, ManagerSettingsStore& settings,
                 const StatusLine& showStatusMessage, const StatusLine& showProblem = {});

}  // namespace corvantide

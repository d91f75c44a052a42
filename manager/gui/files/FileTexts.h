// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the file dialogs, the new-folder and overwrite alerts and the
// import, exactly as the user sees them.

#include <juce_core/juce_core.h>

namespace corvantide::filetexts {

inline constexpr const char* kFilterDescription = "corva files";
inline constexpr const char* kCreateButton = "Create";
inline constexpr const char* kOpenButton = "Open";
inline constexpr const char* kCancelButton = "Cancel";

// These four are the refusals returned by newFileProblem and openFileProblem.
inline constexpr const char* kSaveWithoutName = "Failed to Save, please input filename!";
inline constexpr const char* kNameAlreadyUsed = "Name already used, please use another name.";
inline constexpr const char* kOpenWithoutName = "Failed to open, please input file name!";
inline constexpr const char* kOpenMissing = "Failed to open, file does not exist, please try again!";

inline constexpr const char* kImportTitle = "Import Bank";
// A semicolon-separated wildcard list that lets both bank extensions through the filter.
inline constexpr const char* kImportMask = "*.corva;*.corvamulti";
inline constexpr const char* kImportLabel = "Bank to Import:";
inline constexpr const char* kImportInstructions =
    "Choose one or more banks (.corva & .corvamulti) to import.";
inline constexpr const char* kImportButton = "Import";
inline constexpr const char* kAlreadyImported = "Already imported previously!";
inline constexpr const char* kCopySourceMissing = "Source file to copy does not exist.";
inline constexpr const char* kCopyFailed = "File copy failed.";
inline constexpr const char* kImportFailed = "Import failed!";
inline constexpr const char* kImportCompleted = "Import completed!";
// The reason follows a fixed prefix: for example, "bad size" gives "not a readable bank file: bad
// size".
inline juce::String notReadable(const juce::String& reason) {
  return "not a readable bank file: " + reason;
}
// The outcome of an import that did not take every chosen bank: each refused
// file with why ("NAME (WHY)").
inline juce::String notImported(int copied, int chosen, const juce::StringArray& refusedFiles) {
  // For example, copied 2 of 3 with one refusal "A.corva (Already imported previously!)" gives
  // "Imported 2 of 3 banks. Not imported: A.corva (Already imported previously!)". With copied 0
  // the sentence is "Import failed! Not imported: …", and several entries are joined by "; ".
  const juce::String outcome =
      copied == 0 ? juce::String(kImportFailed)
                  : "Imported " + juce::String(copied) + " of " + juce::String(chosen) + " banks.";
  return outcome + " Not imported: " + refusedFiles.joinIntoString("; ");
}

inline constexpr const char* kNewFolderButton = "New Folder";
inline constexpr const char* kNewFolderTitle = "New Folder";
inline constexpr const char* kNewFolderMessage = "Please enter the name for the folder";
inline constexpr const char* kNewFolderField = "Folder Name";
inline constexpr const char* kNewFolderDefault = "New Folder";
inline constexpr const char* kCreateFolderButton = "Create Folder";
inline constexpr const char* kOkButton = "OK";
inline constexpr const char* kFolderNameEmpty = "Folder name cannot be Empty!";
// This number must match kFolderNameLimit (100) in FileChoiceRules.cpp; change both together.
inline constexpr const char* kFolderNameTooLong = "Folder name must be less than 100 characters.";
inline constexpr const char* kFolderExists = "Folder already exists!";
inline constexpr const char* kFolderNotCreated = "Couldn't create the folder!";

inline constexpr const char* kOverwriteTitle = "File already exists";
// FLNM is the placeholder that overwriteQuestion replaces with the file's name.
inline constexpr const char* kOverwriteText =
    "There's already a file called: FLNM\n\nAre you sure you want to overwrite it?";
inline constexpr const char* kOverwriteButton = "Overwrite";

}  // namespace corvantide::filetexts

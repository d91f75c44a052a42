// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/files/FileChoiceRules.h"

#include "manager/gui/files/FileTexts.h"

namespace corvantide {
namespace {

// Folder names from the new-folder alert must stay below this length.
constexpr int kFolderNameLimit = 100;

}  // namespace

// Returns File() when nothing usable was typed: the default File, the folder itself, or a file
// with an empty name. Callers then report it as a missing name.
juce::File withExtension(const juce::File& typed, const juce::File& folder, const juce::String& extension) {
  if (typed == juce::File() || typed == folder || typed.getFileName().isEmpty()) return {};
  if (extension.isEmpty() || typed.hasFileExtension(extension)) return typed;
  // Either "corva" or ".corva" gives "Bank" → "Bank.corva" beside the typed file. The extension is
  // appended, not swapped, so "Bank.txt" becomes "Bank.txt.corva".
  const auto dotted = extension.startsWithChar('.') ? extension : "." + extension;
  return typed.getSiblingFile(typed.getFileName() + dotted);
}

juce::String newFileProblem(const juce::File& chosen, bool mayReplace) {
  if (chosen == juce::File()) return filetexts::kSaveWithoutName;
  // A folder of that name is refused even when replacing is allowed. An existing file is refused
  // only when it may not be replaced.
  if (chosen.isDirectory() || (!mayReplace && chosen.exists())) return filetexts::kNameAlreadyUsed;
  return {};
}

juce::String openFileProblem(const juce::File& chosen) {
  if (chosen == juce::File()) return filetexts::kOpenWithoutName;
  if (!chosen.existsAsFile()) return filetexts::kOpenMissing;
  return {};
}

NewFolderCheck checkNewFolder(const juce::File& parent, const juce::String& typedName) {
  // The name is trimmed and made legal first, so an input of only spaces or illegal characters
  // ends up empty and is refused.
  const auto name = juce::File::createLegalFileName(typedName.trim());
  if (name.isEmpty()) return {{}, filetexts::kFolderNameEmpty};
  // The check is >= kFolderNameLimit, so 99 characters pass and 100 are refused, as the "less than
  // 100" text says.
  if (name.length() >= kFolderNameLimit) return {{}, filetexts::kFolderNameTooLong};
  const auto folder = parent.getChildFile(name);
  // An existing folder is returned together with the problem, so the caller still knows which
  // folder it is.
  if (folder.isDirectory()) return {folder, filetexts::kFolderExists};
  return {folder, {}};
}

juce::String createNewFolder(const juce::File& folder) {
  return folder.createDirectory() ? juce::String() : juce::String(filetexts::kFolderNotCreated);
}

juce::String overwriteQuestion(const juce::File& file) {
  // Only the file's name, not its full path, replaces the placeholder.
  return juce::String(filetexts::kOverwriteText).replace("FLNM", file.getFileName());
}

}  // namespace corvantide

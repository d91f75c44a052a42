// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The status-line texts of the editing operations, exactly as the user sees them.

#include <algorithm>
#include <string>
#include <vector>

#include "manager/data/ByteText.h"

namespace corvantide::messages {

inline constexpr const char* kInsertEmptyItem = "Insert failed, insert empty item not supported.";
inline constexpr const char* kInsertPosition = "Insert failed, insert position not allowed!";
inline constexpr const char* kSwapRange = "Swap failed, exceeding slot range!";
inline constexpr const char* kSwapPosition = "Swap failed, position not allowed!";
inline constexpr const char* kCopyRange = "Copy failed, exceeding slot range!";
inline constexpr const char* kPasteUnknownKind = "Don't known how to paste. ";
inline constexpr const char* kPasteSelectSlot = "Please select a slot to paste.";
inline constexpr const char* kPasteEmptyClipboard = "Nothing in clipboard.";
inline constexpr const char* kPasteRange = "Paste failed, exceeding slot range!";
inline constexpr const char* kDeleteFromUnit = "Delete patch from Corvantide not supported.";
// A bank file that could not be rewritten after a change.
inline constexpr const char* kSaveFailed = "Saving the bank file failed.";
// The same, naming the file, the change and the reason; the bank then shows
// what the file holds.
inline juce::String saveFailed(const std::string& path, const std::string& change,
                               const std::string& reason) {
  return "Saving the bank file failed: " + textOfBytes(path) + " (" + textOfBytes(change) +
         "): " + textOfBytes(reason) + ". It shows what the file holds.";
}
// The slots (from 0) a failed fetch into a bank file did not save, as the
// grid numbers them: "Not saved: slots 42-88."
inline juce::String notSaved(std::vector<int> slots) {
  if (slots.empty()) return {};
  std::sort(slots.begin(), slots.end());
  slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
  juce::StringArray ranges;
  for (size_t i = 0; i < slots.size();) {
    size_t last = i;
    while (last + 1 < slots.size() && slots[last + 1] == slots[last] + 1) ++last;
    ranges.add(last == i ? juce::String(slots[i] + 1)
                         : juce::String(slots[i] + 1) + "-" + juce::String(slots[last] + 1));
    i = last + 1;
  }
  return "Not saved: " + juce::String(slots.size() == 1 ? "slot " : "slots ") + ranges.joinIntoString(", ") +
         ".";
}
// An edit of slots that another program changed since they were shown.
inline juce::String changedOnDisk(const std::string& path, const std::string& change) {
  return "The bank file " + textOfBytes(path) + " was changed by another program: " + textOfBytes(change) +
         " was not done. It now shows what the file holds.";
}
// A bank file that is there but cannot be read; it is left as it is.
inline juce::String cannotReadBankFile(const std::string& path, const std::string& reason) {
  return "Cannot read the bank file " + textOfBytes(path) + " (" + textOfBytes(reason) +
         "); it is left as it is.";
}

// Undo, redo and history of bank files.
inline constexpr const char* kNothingToUndo = "Nothing to undo in this bank.";
inline constexpr const char* kNothingToRedo = "Nothing to redo in this bank.";
inline constexpr const char* kNoUnitHistory = "Banks of the unit have no history.";
inline constexpr const char* kNoHistory = "No history of bank files is kept.";

inline constexpr const char* kNameTooLong = "Name exceeds 16 characters.";
inline constexpr const char* kNameIllegal =
    "The new name contains illegal characters. \\/:*?\"<>| and non-ASCII characters are not allowed.";
inline constexpr const char* kNameEmpty = "The new name is empty.";
inline constexpr const char* kReadOnly =
    "The data can not be modified. It could be a factory data or a part of multi data.";

}  // namespace corvantide::messages

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the file dialogs decide once the user has answered, apart from the
// windows that ask: a new bank's name, an existing file, a new folder, the
// overwrite question's text.
#include <juce_core/juce_core.h>

namespace corvantide {

// The file of a new bank: the typed file with the extension (".corva")
// appended when its name lacks it. File() for an empty name (the folder).
juce::File withExtension(const juce::File& typed, const juce::File& folder, const juce::String& extension);

// Why a confirmed new-file choice is refused, or empty. `chosen` is what
// withExtension gave; an existing file is refused unless it may be replaced.
juce::String newFileProblem(const juce::File& chosen, bool mayReplace);

// Why a confirmed choice of an existing file is refused, or empty.
juce::String openFileProblem(const juce::File& chosen);

// Makes the typed name a legal file name and says why the folder cannot be
// made under `parent`, or empty when it can. Creating it is the caller's.
struct NewFolderCheck {
  juce::File folder;
  juce::String problem;
};
NewFolderCheck checkNewFolder(const juce::File& parent, const juce::String& typedName);
// Creates the checked folder; the message when that fails, else empty.
juce::String createNewFolder(const juce::File& folder);

// "There's already a file called: FLNM ..." with FLNM replaced.
juce::String overwriteQuestion(const juce::File& file);

}  // namespace corvantide

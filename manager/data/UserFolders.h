// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's documents and application-data folders, under which the
// manager keeps its banks, backups and settings file.
//
// On Linux they are the desktop's: the documents folder is the one
// `xdg-user-dir DOCUMENTS` names (XDG_DOCUMENTS_DIR in
// $XDG_CONFIG_HOME/user-dirs.dirs, else in the environment), ~/Documents
// where none is named; application data is $XDG_CONFIG_HOME, ~/.config where
// it is not set. (JUCE reads user-dirs.dirs only from ~/.config, and takes
// ~/Documents when the named folder does not exist yet.) Elsewhere they are
// the system's, as JUCE finds them.
#include <juce_core/juce_core.h>

#include <optional>

namespace corvantide {

juce::File userDocumentsFolder();
juce::File userApplicationDataFolder();

// The documents folder named in the text of a user-dirs.dirs file, whose
// lines read XDG_DOCUMENTS_DIR="$HOME/Documents" or ="/absolute/path";
// nothing when it names none.
std::optional<juce::File> documentsFolderIn(const juce::String& userDirs, const juce::File& home);

}  // namespace corvantide

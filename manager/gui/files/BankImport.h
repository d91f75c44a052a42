// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Import command once the files are chosen, and bank files dropped on a
// browser from the desktop's file manager: each file is copied into the
// Packs folder under its own name, unless a bank of that name is there
// already. A file is read first as the browsers read it, and only a readable
// bank is copied. The outcome is said once: "Import completed!" in the status
// line when every chosen bank was copied, otherwise one text naming each file
// that was not and why, which stays on screen.
#include <juce_core/juce_core.h>

#include "manager/data/StatusLine.h"
#include "manager/gui/files/ManagerSettingsStore.h"

namespace corvantide {

// Whether a file is one the import takes (by its extension).
bool isImportableBank(const juce::File& file);

// Remembers the folder of the first file as the last import folder (and
// writes the settings), then copies every file. Nothing is copied, and
// nothing remembered, when no file was chosen or one of them is missing or a
// folder. Returns the number of banks copied. The files not imported are
// named to `showProblem` (a text that stays until the user acts), or to the
// status line without one.
int importBanks(const juce::Array<juce::File>& chosen, ManagerSettingsStore& settings,
                const StatusLine& showStatusMessage, const StatusLine& showProblem = {});

// Where the import dialog starts: the last import folder while it exists,
// else Packs.
juce::File importStartFolder(const ManagerSettingsStore& settings);

}  // namespace corvantide

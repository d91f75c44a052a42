// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The manager's settings as the running program keeps them: the folders, the
// values read at start, and one way to write them back. The main window and
// both browsers share one store; each change that the file must remember
// (a browser's bank file, an import, the window scale) is made to the values
// and then written whole. Message thread only.
#include "manager/data/ManagerSettings.h"

namespace corvantide {

class ManagerSettingsStore {
 public:
  // Reads the settings file of the folders (the defaults when it is missing or damaged).
  explicit ManagerSettingsStore(ManagerFolders folders);

  const ManagerFolders& folders() const { return folders_; }
  ManagerSettings& values() { return values_; }
  const ManagerSettings& values() const { return values_; }

  // Rewrites the file from the current values; false when it could not be written.
  bool write() const;

  // The remembered bank file of a browser's side (0 or 1) and mode.
  juce::String bankFile(int side, bool multi) const;
  // Remembers it and writes the file.
  void rememberBankFile(int side, bool multi, const juce::String& path);

 private:
  ManagerFolders folders_;
  ManagerSettings values_;
};

}  // namespace corvantide

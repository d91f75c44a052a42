// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/files/ManagerSettingsStore.h"

namespace corvantide {

// folders_ is declared before values_, so it is initialised first and its settingsFile is set
// before readSettingsFile uses it. Reordering the members would read from an unset path.
ManagerSettingsStore::ManagerSettingsStore(ManagerFolders folders)
    : folders_(std::move(folders)), values_(readSettingsFile(folders_.settingsFile)) {}

bool ManagerSettingsStore::write() const {
  return writeSettingsFile(folders_.settingsFile, values_);
}

juce::String ManagerSettingsStore::bankFile(int side, bool multi) const {
  // Any non-zero side maps to index 1. For example, side 2 or −1 reads the second browser's entry.
  const auto index = static_cast<size_t>(side != 0 ? 1 : 0);
  return multi ? values_.multiBankFile[index] : values_.singleBankFile[index];
}

void ManagerSettingsStore::rememberBankFile(int side, bool multi, const juce::String& path) {
  const auto index = static_cast<size_t>(side != 0 ? 1 : 0);
  (multi ? values_.multiBankFile[index] : values_.singleBankFile[index]) = path;
  // The result of write() is not checked. The new path stays in memory even when the file could
  // not be written.
  write();
}

}  // namespace corvantide

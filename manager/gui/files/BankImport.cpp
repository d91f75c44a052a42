// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/files/BankImport.h"

#include "manager/data/BankArchive.h"
#include "manager/data/MultiCorvaDat.h"
#include "manager/gui/files/FileTexts.h"

namespace corvantide {
namespace {

void show(const StatusLine& line, const char* text) {
  if (line) line(text);
}

// Read as the browsers read it: only a bank that opens there is imported.
bool isReadableBank(const juce::File& file, std::string& reason) {
  const auto path = file.getFullPathName().toStdString();
  if (file.hasFileExtension(kMultiBankExtension)) {
    MultiCorvaDat bank;
    return readMultiBankFile(bank, path, &reason);
  }
  CorvaDat bank;
  return readSingleBankFile(bank, path, &reason);
}

}  // namespace

bool isImportableBank(const juce::File& file) {
  return file.hasFileExtension(kSingleBankExtension) || file.hasFileExtension(kMultiBankExtension);
}

juce::File importStartFolder(const ManagerSettingsStore& settings) {
  const juce::File last(settings.values().importFolder);
  if (settings.values().importFolder.isNotEmpty() && last.isDirectory()) return last;
  return settings.folders().packs;
}

int importBanks(const juce::Array<juce::File>& chosen, ManagerSettingsStore& settings,
                const StatusLine& showStatusMessage) {
  if (chosen.isEmpty()) {
    show(showStatusMessage, filetexts::kOpenWithoutName);
    return 0;
  }
  for (const auto& file : chosen) {
    if (!file.existsAsFile()) {
      show(showStatusMessage, filetexts::kOpenMissing);
      return 0;
    }
  }
  settings.values().importFolder = chosen.getFirst().getParentDirectory().getFullPathName();
  settings.write();

  const auto& packs = settings.folders().packs;
  int copied = 0;
  juce::StringArray refused;
  for (const auto& file : chosen) {
    const auto target = packs.getChildFile(file.getFileName());
    if (target.exists()) {
      show(showStatusMessage, filetexts::kAlreadyImported);
      continue;
    }
    if (!file.existsAsFile()) {
      show(showStatusMessage, filetexts::kCopySourceMissing);
      continue;
    }
    if (std::string reason; !isReadableBank(file, reason)) {
      refused.add(file.getFileName() + " (" + juce::String(reason) + ")");
      continue;
    }
    packs.createDirectory();
    if (!file.copyFileTo(target)) {
      show(showStatusMessage, filetexts::kCopyFailed);
      show(showStatusMessage, filetexts::kImportFailed);
      continue;
    }
    ++copied;
    show(showStatusMessage, filetexts::kImportCompleted);
  }
  if (!refused.isEmpty() && showStatusMessage) showStatusMessage(filetexts::notImported(refused));
  return copied;
}

}  // namespace corvantide

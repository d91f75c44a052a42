// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/files/BankImport.h"

#include "manager/data/BankArchive.h"
#include "manager/data/MultiCorvaDat.h"
#include "manager/gui/files/FileTexts.h"

namespace corvantide {
namespace {

void show(const StatusLine& line, const juce::String& text) {
  // An empty callback is allowed and shows nothing.
  if (line) line(text);
}

// Read as the browsers read it: only a bank that opens there is imported.
bool isReadableBank(const juce::File& file, std::string& reason) {
  const auto path = file.getFullPathName().toStdString();
  // Only the multi extension picks the multi reader. Any other file is read as a single bank, and
  // the reader fills in the reason on failure.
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
  // The remembered folder is used only if it is set and still exists as a folder; otherwise the
  // import starts in the packs folder.
  if (settings.values().importFolder.isNotEmpty() && last.isDirectory()) return last;
  return settings.folders().packs;
}

int importBanks(const juce::Array<juce::File>& chosen, ManagerSettingsStore& settings,
                const StatusLine& showStatusMessage, const StatusLine& showProblem) {
  // An empty choice reports that no name was given and copies nothing.
  if (chosen.isEmpty()) {
    show(showStatusMessage, filetexts::kOpenWithoutName);
    return 0;
  }
  // One missing file stops the whole import before anything is copied or remembered.
  for (const auto& file : chosen) {
    if (!file.existsAsFile()) {
      show(showStatusMessage, filetexts::kOpenMissing);
      return 0;
    }
  }
  // The first file's folder is remembered and written before any copying, so the next import
  // starts there.
  settings.values().importFolder = chosen.getFirst().getParentDirectory().getFullPathName();
  settings.write();

  const auto& packs = settings.folders().packs;
  int copied = 0;
  juce::StringArray refused;
  const auto refuse = [&refused](const juce::File& file, const juce::String& why) {
    refused.add(file.getFileName() + " (" + why + ")");
  };
  for (const auto& file : chosen) {
    const auto target = packs.getChildFile(file.getFileName());
    // A name already present in packs is refused, never overwritten.
    if (target.exists()) {
      refuse(file, filetexts::kAlreadyImported);
      continue;
    }
    // The file is checked again because it may have gone missing since the first pass.
    if (!file.existsAsFile()) {
      refuse(file, filetexts::kCopySourceMissing);
      continue;
    }
    if (std::string reason; !isReadableBank(file, reason)) {
      refuse(file, filetexts::notReadable(juce::String(reason)));
      continue;
    }
    // The packs folder is created on demand, just before the first copy.
    packs.createDirectory();
    if (!file.copyFileTo(target)) {
      refuse(file, filetexts::kCopyFailed);
      continue;
    }
    ++copied;
  }
  // With no refusals a short completion line is shown. Otherwise the refused list, with copied and
  // chosen counts, goes to showProblem, or to the status line when there is none.
  if (refused.isEmpty()) {
    show(showStatusMessage, filetexts::kImportCompleted);
  } else {
    const auto text = filetexts::notImported(copied, chosen.size(), refused);
    if (showProblem)
      showProblem(text);
    else if (showStatusMessage)
      showStatusMessage(text);
  }
  // The result counts only copied files: with 3 chosen and 1 already imported, the result is 2 and
  // the refusal is reported.
  return copied;
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
// BankDatManager: undo, redo and the history of the bank files it shows.
#include "files/PathNames.h"
#include "manager/data/BankDatManager.h"
#include "manager/data/EditMessages.h"

namespace corvantide {

// Checks run in this order: no data at the entry gives an empty path with no message, then a unit
// bank, then a missing history, then a factory file. Each of the last three is refused with its
// own message. So a unit bank is reported as having no history even when no history is installed.
std::string BankDatManager::restorablePath(int entry) const {
  const auto* data = dataAt(entry);
  if (data == nullptr) return {};
  const auto info = data->getDataInfo();
  if (!isFileKind(info.kind) || info.filePath.empty()) {
    refuse(messages::kNoUnitHistory);
    return {};
  }
  if (installedBankHistory() == nullptr) {
    refuse(messages::kNoHistory);
    return {};
  }
  if (factoryDigests_.isFactoryFile(pathFromText(info.filePath))) {
    refuse(messages::kReadOnly);
    return {};
  }
  return info.filePath;
}

// A failed restore becomes a refusal with the history's problem. Otherwise the entry is reloaded
// from its file as single or multi data, chosen by its kind, and the result is true only when that
// load returned 0.
bool BankDatManager::restored(int entry, const RestoreResult& result) {
  if (!result.done) return refuse(result.problem);
  auto* data = dataAt(entry);
  if (data == nullptr) return false;
  const auto info = data->getDataInfo();
  std::string problem;
  const int loaded = info.kind == DataKind::SingleFile
                         ? static_cast<CorvaDat&>(*data).load(info.filePath, &problem)
                         : static_cast<MultiCorvaDat&>(*data).load(info.filePath, &problem);
  // The restore's description goes out before any read problem, so a failed read is the message
  // refused last.
  if (statusLine_) statusLine_(juce::String(result.description));
  if (loaded != 0) refuse(messages::cannotReadBankFile(info.filePath, problem));
  // Listeners are told even when the load failed, so the browsers redraw whatever the data now
  // holds.
  data->notifyListeners();
  return loaded == 0;
}

bool BankDatManager::undoChange(int entry) {
  const auto path = restorablePath(entry);
  if (path.empty()) return false;
  auto& history = *installedBankHistory();
  // An empty back-history is caught here, so it reads as nothing to undo rather than as a failed
  // restore.
  if (!canStepBack(history, pathFromText(path))) return refuse(messages::kNothingToUndo);
  return restored(entry, stepBack(history, pathFromText(path)));
}

bool BankDatManager::redoChange(int entry) {
  const auto path = restorablePath(entry);
  if (path.empty()) return false;
  auto& history = *installedBankHistory();
  if (!canStepForward(history, pathFromText(path))) return refuse(messages::kNothingToRedo);
  return restored(entry, stepForward(history, pathFromText(path)));
}

bool BankDatManager::restoreVersion(int entry, int number) {
  const auto path = restorablePath(entry);
  if (path.empty()) return false;
  // Whether `number` names a kept version is left to revertTo; restored turns its failed result
  // into a refusal.
  return restored(entry, revertTo(*installedBankHistory(), pathFromText(path), number));
}

// Meant for display: no entry, no installed history or a unit bank gives an empty list without any
// message.
std::vector<HistoryVersion> BankDatManager::versionsOf(int entry) const {
  const auto* data = dataAt(entry);
  auto* history = installedBankHistory();
  if (data == nullptr || history == nullptr || !isFileKind(data->getDataInfo().kind)) return {};
  return history->versions(pathFromText(data->getDataInfo().filePath));
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/engine/BackupRestore.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "manager/engine/BackupImage.h"
#include "manager/engine/MsgProc.h"

namespace corvantide {
namespace {

const SlotSelection kWholeBank = SlotSelection::range(0, kSlotCount);

}  // namespace

BackupRestore::BackupRestore(MsgProc& engine, BackupImage& image, BackupDialogs& dialogs,
                             Environment environment)
    : engine_(engine), image_(image), dialogs_(dialogs), env_(std::move(environment)) {}

// Returns true when the command is refused; a missing isConnected callback counts as not
// connected. started is then told false.
bool BackupRestore::refuseWithoutUnit(const Started& started) {
  if (env_.isConnected && env_.isConnected()) return false;
  if (env_.showStatusMessage) env_.showStatusMessage(kNotConnectedText);
  if (started) started(false);
  return true;
}

void BackupRestore::backupUnit(int edition, Started started) {
  if (refuseWithoutUnit(started)) return;
  // The answer reaches only a living object, through the weak reference. If the object is gone by
  // then, started is not called.
  dialogs_.chooseNewBackup(
      {"Backup Unit", "Choose folder and name your new backup.", "New Backup Name:", backupMask(edition),
       env_.backupFolder},
      [self = juce::WeakReference<BackupRestore>(this), edition, started](const std::string& path) {
        if (self == nullptr) return;
        if (path.empty()) {
          if (started) started(false);
          return;
        }
        self->backUpInto(path, edition, started);
      });
}

// A writing of an earlier backup lands before the image is emptied: a file
// read next is as that backup left it, and that writing's outcome is not
// taken for the next command's.
void BackupRestore::startOver() {
  // Clearing the running flag keeps a later restoreEnded from reporting an abandoned restore. The
  // new command number makes any file read still under way stale. Pending writes land before
  // clear() so they cannot reach the next command.
  restoreRunning_ = false;
  ++commandNumber_;
  if (env_.finishWrites) env_.finishWrites();
  image_.clear();
}

void BackupRestore::readThen(const std::string& path, std::function<void(bool isBackup)> then) {
  // Without readFile, the file is read on this thread, and then runs before readThen returns.
  if (!env_.readFile) {
    then(image_.readBackupFile(path));
    return;
  }
  env_.readFile(path, [self = juce::WeakReference<BackupRestore>(this), command = commandNumber_,
                       then = std::move(then)](const BackupImage& read, bool isBackup) {
    // A result for a destroyed object, or for an earlier command, is dropped, and then is never
    // called.
    if (self == nullptr || self->commandNumber_ != command) return;
    self->image_.copyFrom(read);
    then(isBackup);
  });
}

void BackupRestore::backUpInto(const std::string& path, int edition, const Started& started) {
  // An existing file's content survives where the unit does not overwrite it.
  startOver();
  // The result is ignored: when the file is new or holds no backup, the cleared image is simply
  // filled from the unit.
  readThen(path, [this, edition, started](bool) {
    // The unit may have gone while the file was read.
    if (refuseWithoutUnit(started)) return;
    postBackup(edition);
    if (started) started(true);
  });
}

void BackupRestore::restoreUnit(int edition, Started started) {
  if (refuseWithoutUnit(started)) return;
  dialogs_.chooseExistingBackup(
      {"Restore Unit", "Choose the backup file to restore your unit.", "Backup Name:", backupMask(edition),
       env_.backupFolder},
      [self = juce::WeakReference<BackupRestore>(this), started](const std::string& path) {
        if (self == nullptr) return;
        if (path.empty()) {
          if (started) started(false);
          return;
        }
        // The warning is asked only once a path is given. The inner callback checks the weak
        // reference again, because the object may go while the warning is shown.
        self->dialogs_.confirm(BackupWarning{}, [self, path, started](bool yes) {
          if (self == nullptr) return;
          if (yes)
            self->restoreFrom(path, started);
          else if (started)
            started(false);
        });
      });
}

void BackupRestore::restoreFrom(const std::string& path, const Started& started) {
  startOver();
  readThen(path, [this, started](bool isBackup) {
    // The file is checked before the connection, so a file that holds no backup is reported even
    // when the unit has gone.
    if (!isBackup) {
      if (env_.showStatusMessage) env_.showStatusMessage(kNotABackupText);
      if (started) started(false);
      return;
    }
    if (refuseWithoutUnit(started)) return;
    postRestore();
    if (started) started(true);
  });
}

void BackupRestore::postBackup(int edition) {
  // Every slot of all eight single banks is read; multi banks are read only from a Grande.
  for (int b = 0; b < kBackupSingleBanks; ++b) engine_.readPatches(b, kWholeBank, image_.bank(b), 0);
  if (edition == kGrandeEdition)
    for (int m = 0; m < kBackupMultiBanks; ++m) engine_.readMultis(m, kWholeBank, image_.multiBank(m), 0);
  // The table numbers run from 0 to TuningStore::kTables-1.
  std::vector<int> tables(TuningStore::kTables);
  std::iota(tables.begin(), tables.end(), 0);
  engine_.keepSilence();
  engine_.readFavourites(image_.favourites());
  engine_.readTunings(tables, image_.tunings());
  engine_.leaveSilence();
}

size_t BackupRestore::storedSteps() const {
  // This is the number of burns answered since the restore began, clamped to the number of steps.
  // For example, with 3 steps, a baseline of 10 and 12 burns now, it is 2. A count below the
  // baseline gives 0.
  return static_cast<size_t>(
      std::clamp(engine_.burnsAnswered() - burnsBeforeRestore_, 0, static_cast<int>(restoreSteps_.size())));
}

void BackupRestore::restoreEnded() {
  if (!restoreRunning_) return;
  restoreRunning_ = false;
  // When every step was stored, nothing is shown.
  if (storedSteps() == restoreSteps_.size()) return;
  // The command line's words, as a sentence.
  auto text = unfinishedRestoreText();
  // "the restore did not finish; …" becomes "The restore did not finish; ….".
  text = text.substring(0, 1).toUpperCase() + text.substring(1) + ".";
  const auto& show = env_.showProblem ? env_.showProblem : env_.showStatusMessage;
  if (show) show(text);
}

juce::String BackupRestore::unfinishedRestoreText() const {
  const auto stored = storedSteps();
  // Joins the step names in the range [from, to).
  const auto join = [this](size_t from, size_t to) {
    juce::StringArray names;
    for (size_t i = from; i < to; ++i) names.add(restoreSteps_[i]);
    return names.joinIntoString(", ");
  };
  juce::String text = "the restore did not finish; ";
  // For example, with steps A, B and the favourites, and one stored: "restored and stored in
  // flash: A; not stored in flash (…): B, the favourites and tuning tables".
  if (stored == 0)
    text << "nothing was stored";
  else
    text << "restored and stored in flash: " << join(0, stored);
  if (stored < restoreSteps_.size())
    text << "; not stored in flash (the unit keeps what it had stored): "
         << join(stored, restoreSteps_.size());
  return text;
}

void BackupRestore::postRestore() {
  // An incomplete bank is left as the unit has it.
  restoreRunning_ = true;
  restoreSteps_.clear();
  // The burn count at the start is the baseline that storedSteps subtracts.
  burnsBeforeRestore_ = engine_.burnsAnswered();
  for (int b = 0; b < kBackupSingleBanks; ++b) {
    // Only complete banks are written. They are listed in write order, so the first storedSteps()
    // names are the ones stored.
    if (!image_.isBankComplete(b)) continue;
    engine_.writePatches(image_.bank(b), kWholeBank, b, 0, nullptr);
    restoreSteps_.push_back(juce::String::charToString(static_cast<juce::juce_wchar>('A' + b)));
  }
  for (int m = 0; m < kBackupMultiBanks; ++m) {
    if (!image_.isMultiBankComplete(m)) continue;
    engine_.writeMultis(image_.multiBank(m), kWholeBank, m, 0, nullptr);
    restoreSteps_.push_back("M" + juce::String(m + 1));
  }
  // This last step is always present, so a restore has at least one step even when no bank was
  // complete.
  restoreSteps_.push_back("the favourites and tuning tables");
  engine_.keepSilence();
  engine_.writeFavourites(image_.favourites());
  engine_.writeTunings(image_.tunings());
  engine_.burn();
  engine_.leaveSilence();
}

}  // namespace corvantide

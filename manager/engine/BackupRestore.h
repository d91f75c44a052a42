// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Backup Unit" and "Restore Unit": the whole unit into one backup file, and
// such a file back into the unit, through the backup image and the transfer
// engine's sequences. The file choice and the warning come through an
// interface (dialogs in the window, arguments and a prompt on the command
// line). Everything runs on the message thread; the questions are answered
// through completion callbacks and the commands go on from there, as they do
// once a backup file read away from the message thread has arrived.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <juce_core/juce_core.h>

#include "manager/data/StatusLine.h"
#include "manager/engine/BackupImage.h"

namespace corvantide {

class MsgProc;

inline constexpr const char* kNotConnectedText = "Please connnect to Corvantide first.";
// A restore from a file that holds no backup would only clear the unit's
// favourites; it is refused.
inline constexpr const char* kNotABackupText = "Restore failed, the file is not a backup.";

struct BackupFileChoice {
  juce::String title;
  juce::String message;
  juce::String nameLabel;
  juce::String mask;  // "*.corvabackup" or "*.corvagrdbackup"
  juce::File folder;  // where the chooser starts
};

struct BackupWarning {
  juce::String title = "WARNING!";
  juce::String message = "This will replace ALL banks on the Corvantide, proceed?";
  juce::String yes = "YES";  // result true
  juce::String no = "NO";    // result false
};

// Asked on the message thread; each answers through its callback, on the
// message thread, at once or later.
class BackupDialogs {
 public:
  // The path, or empty when none was given.
  using PathChosen = std::function<void(const std::string& path)>;
  using Confirmed = std::function<void(bool yes)>;

  virtual ~BackupDialogs() = default;
  // A new file.
  virtual void chooseNewBackup(const BackupFileChoice& choice, PathChosen chosen) = 0;
  // An existing file.
  virtual void chooseExistingBackup(const BackupFileChoice& choice, PathChosen chosen) = 0;
  virtual void confirm(const BackupWarning& warning, Confirmed confirmed) = 0;
};

class BackupRestore {
 public:
  struct Environment {
    std::function<bool()> isConnected;
    StatusLine showStatusMessage;
    juce::File backupFolder;
    // Waits for the writings of the image's file still under way
    // (BackupWriter::finish); none when the file is written at once.
    std::function<void()> finishWrites = {};
    // Where a restore that did not finish is reported (restoreEnded): a text
    // that stays until the user acts. The status line when empty.
    StatusLine showProblem = {};
    // Reads a backup file away from the message thread and hands the image
    // read back on it (BackupWriter::readFile); the file is read at once when
    // none is given.
    std::function<void(const std::string& path, BackupFileRead read)> readFile = {};
  };

  // The engine's tuningStored callback is expected to write the image's file
  // (BackupWriter::imageChanged, or BackupImage::writeBackupFile), so that
  // the file is rewritten after the tuning tables arrive.
  BackupRestore(MsgProc& engine, BackupImage& image, BackupDialogs& dialogs, Environment environment);

  // Told whether the transfer was started: false when the command was
  // refused or stopped before anything was asked of the unit. Not told when
  // this object is gone by the time a question is answered or the file is
  // read, nor when another command started meanwhile.
  using Started = std::function<void(bool started)>;

  // The tool bar's commands, with the edition of the connected unit.
  void backupUnit(int edition, Started started = {});
  void restoreUnit(int edition, Started started = {});
  // After a restore that did not finish: what the unit holds now. Each bank
  // is stored in flash once it is written, so the banks stored before the
  // failure are the backup's and the rest keep what the unit had.
  juce::String unfinishedRestoreText() const;
  // Whether a restore was started and restoreEnded has not been told since.
  bool restoreRunning() const { return restoreRunning_; }
  // Told once the transfer of a restore is over (its dialog closed and the
  // engine idle, or the unit gone): when not everything was stored, the
  // unfinished text says which banks were and which were not.
  void restoreEnded();

 private:
  bool refuseWithoutUnit(const Started& started);
  void startOver();
  // Reads the file at path into the image, then goes on with whether it held
  // a backup: at once, or when the file read away from the message thread
  // arrives, if no command started over since.
  void readThen(const std::string& path, std::function<void(bool isBackup)> then);
  void backUpInto(const std::string& path, int edition, const Started& started);
  void restoreFrom(const std::string& path, const Started& started);
  void postBackup(int edition);
  void postRestore();
  // How many of the restore's steps the unit has stored in flash.
  size_t storedSteps() const;

  MsgProc& engine_;
  BackupImage& image_;
  BackupDialogs& dialogs_;
  Environment env_;
  // The restore's banks in the order they are written and stored, then the
  // favourites and tuning tables; and the engine's burn count before it.
  std::vector<juce::String> restoreSteps_;
  int burnsBeforeRestore_ = 0;
  bool restoreRunning_ = false;
  // Counts the commands started over, so that a file read for an earlier one
  // is dropped.
  uint64_t commandNumber_ = 0;
  // The dialogs' answers reach the commands only while they exist.
  JUCE_DECLARE_WEAK_REFERENCEABLE(BackupRestore)
};

}  // namespace corvantide

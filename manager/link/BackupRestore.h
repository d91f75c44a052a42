#pragma once
// "Backup Unit" and "Restore Unit": the whole unit into one backup file, and
// such a file back into the unit, through the backup image and the transfer
// engine's sequences. The file choice and the warning come through an
// interface (dialogs in the window, arguments and a prompt on the command
// line).
#include <functional>
#include <string>

#include <juce_core/juce_core.h>

#include "manager/data/StatusLine.h"

namespace corvantide {

class MsgProc;
class BackupImage;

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

class BackupDialogs {
 public:
  virtual ~BackupDialogs() = default;
  // A new file's path, or empty when none was given.
  virtual std::string chooseNewBackup(const BackupFileChoice& choice) = 0;
  // An existing file's path, or empty when none was chosen.
  virtual std::string chooseExistingBackup(const BackupFileChoice& choice) = 0;
  virtual bool confirm(const BackupWarning& warning) = 0;
};

class BackupRestore {
 public:
  struct Environment {
    std::function<bool()> isConnected;
    StatusLine showStatusMessage;
    juce::File backupFolder;
  };

  // The engine's tuningStored callback is expected to write the image's file
  // (BackupImage::writeBackupFile), so that the file is rewritten after each
  // tuning table.
  BackupRestore(MsgProc& engine, BackupImage& image, BackupDialogs& dialogs, Environment environment);

  // The tool bar's commands, with the edition of the connected unit. False
  // when refused or stopped before anything was asked of the unit.
  bool backupUnit(int edition);
  bool restoreUnit(int edition);

 private:
  void postBackup(int edition);
  void postRestore();

  MsgProc& engine_;
  BackupImage& image_;
  BackupDialogs& dialogs_;
  Environment env_;
};

}  // namespace corvantide

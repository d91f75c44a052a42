// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/manager/BackupCommands.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <ostream>

#include "cli/common/Terminal.h"
#include "cli/manager/FileArguments.h"
#include "cli/manager/UnitConnection.h"
#include "files/PathNames.h"
#include "manager/engine/BackupImage.h"
#include "manager/engine/BackupRestore.h"

namespace corvantide::cli {
namespace {

struct BackupArgs {
  std::filesystem::path file;
  ConnectionOptions options;
  bool yes = false;
};

// Works on a copy of the arguments and takes its flags out of it, so that exactly one argument,
// the FILE, must be left. When the options parse but the count is wrong, `error` stays empty and
// the message is "a FILE is needed". For example, "backup a b" leaves two arguments and prints
// that message with the backup usage.
std::optional<BackupArgs> parse(const Args& arguments, bool restore, CliStreams& io) {
  Args args = arguments;
  BackupArgs parsed;
  std::string error;
  // Only restore takes --yes. For a backup the flag is not taken here, so it is left among the
  // arguments for the checks below.
  if (restore) parsed.yes = takeFlag(args, "--yes");
  if (!takeConnectionOptions(args, parsed.options, error) || args.size() != 1) {
    io.err << (error.empty() ? "a FILE is needed" : error) << "\nusage:\n"
           << (restore ? kRestoreUsage : kBackupUsage);
    return std::nullopt;
  }
  // absolutePath keeps the path as given when it cannot be made absolute.
  parsed.file = absolutePath(args[0]);
  return parsed;
}

// The file's kind must be the unit's: a backup without an extension gets
// the unit's one.
bool fitEdition(std::filesystem::path& file, int edition, bool mustExist, CliStreams& io) {
  // `other` is the extension of the other kind: edition 1's when this unit is a Grande, and the
  // Grande's for any other edition.
  const std::string wanted = std::string(".") + backupExtension(edition);
  const std::string other =
      std::string(".") + backupExtension(edition == kGrandeEdition ? 1 : kGrandeEdition);
  const std::string name = textOf(file.filename());
  // The other kind's extension is checked first, before any extension is added, so that a file of
  // the wrong kind is reported as such and not only as "not a backup".
  if (hasFileExtension(file, other.c_str())) {
    io.err << name << " is a " << other << " file; this unit (edition " << edition << ") takes " << wanted
           << " files\n";
    return false;
  }
  // Only a new backup (mustExist false) gets the unit's extension appended, and only when the name
  // has no extension at all. A name with another extension, such as "x.txt", keeps it and fails
  // the next check.
  if (!mustExist && !file.has_extension()) file += wanted;
  if (!hasFileExtension(file, wanted.c_str())) {
    io.err << textOf(file.filename()) << ": a backup of this unit is a " << wanted << " file\n";
    return false;
  }
  std::error_code error;
  // The error_code overloads do not throw; exists gives false when the query fails, so such a
  // restore file is reported as missing.
  if (mustExist && !std::filesystem::exists(file, error)) {
    io.err << "no such file: " << textOf(file) << "\n";
    return false;
  }
  // A backup refuses only a folder at the path; an existing file there passes this check.
  if (!mustExist && std::filesystem::is_directory(file, error)) {
    io.err << "a folder is in the way: " << textOf(file) << "\n";
    return false;
  }
  return true;
}

// The file is already chosen on the command line; the warning is answered
// by --yes or on the terminal. Each answers at once.
class CommandLineDialogs : public BackupDialogs {
 public:
  // Both file choices return the file from the command line, whatever choice is passed in. Every
  // callback is called before the method returns.
  CommandLineDialogs(const std::filesystem::path& file, bool yes, CliStreams& io)
      : file_(file), yes_(yes), io_(io) {}

  void chooseNewBackup(const BackupFileChoice&, PathChosen chosen) override { chosen(path()); }
  void chooseExistingBackup(const BackupFileChoice&, PathChosen chosen) override { chosen(path()); }
  void confirm(const BackupWarning& warning, Confirmed confirmed) override { confirmed(ask(warning)); }

 private:
  // --yes answers without asking. When standard input is not a terminal it answers no and prints a
  // hint, so it never blocks waiting on a read. Otherwise it prompts on standard error and reads
  // one line. That line is accepted if, trimmed, it matches the warning's yes text ignoring case,
  // or if it is exactly "y". For example, " Yes " matches a yes text of "Yes".
  bool ask(const BackupWarning& warning) {
    if (yes_) return true;
    if (!IsTerminal(StandardStream::In)) {
      io_.err << "restore replaces every bank of the unit: add --yes to go ahead\n";
      return false;
    }
    io_.err << warning.title << " " << warning.message << " [" << warning.yes << "/" << warning.no << "] ";
    std::string answer;
    std::getline(std::cin, answer);
    return juce::String(answer).trim().equalsIgnoreCase(warning.yes) || answer == "y";
  }

  // The dialog callbacks take text, so the path is passed through textOf.
  std::string path() const { return textOf(file_); }
  std::filesystem::path file_;
  bool yes_;
  CliStreams& io_;
};

// Counts the tuning tables that hold any data, out of the TuningStore::kTables slots.
int countTables(BackupImage& image) {
  int tables = 0;
  for (int t = 0; t < TuningStore::kTables; ++t) tables += image.tunings().length(t) > 0 ? 1 : 0;
  return tables;
}

// Counts only complete banks and multi banks. It prints no newline, so callers set it inside their
// own sentence on standard error.
void printContent(BackupImage& image, CliStreams& io) {
  int banks = 0;
  int multis = 0;
  for (int b = 0; b < kBackupSingleBanks; ++b) banks += image.isBankComplete(b) ? 1 : 0;
  for (int m = 0; m < kBackupMultiBanks; ++m) multis += image.isMultiBankComplete(m) ? 1 : 0;
  io.err << banks << " banks, " << multis << " multi banks, " << image.favourites().count << " favourites, "
         << countTables(image) << " tuning tables";
}

// The edition comes from the connected unit, so the file's extension can be checked only after
// connecting. A usage error returns kExitUsage; every later failure returns kExitFailed.
int run(const Args& arguments, bool restore, CliStreams& io) {
  auto args = parse(arguments, restore, io);
  if (!args) return kExitUsage;
  UnitConnection unit(io);
  if (!unit.connect(args->options)) return kExitFailed;
  const int edition = unit.edition();
  if (!fitEdition(args->file, edition, restore, io)) return kExitFailed;

  // A backup reads the file it replaces: no other program changes it meanwhile.
  std::unique_ptr<FileLock> lock;
  // The lock lives in `lock` until run returns, so it covers the transfer and the final writes. A
  // restore leaves it null.
  if (!restore && (lock = lockForChange(args->file, io)) == nullptr) return kExitFailed;

  // The image is the shared BackupImage instance; printContent reads it as backupUnit or
  // restoreUnit left it.
  auto& image = BackupImage::instance();
  CommandLineDialogs dialogs(args->file, args->yes, io);
  // The engine is told that the unit is connected while the device says so. Its messages go to
  // standard error, one per line.
  BackupRestore commands(unit.engine(), image, dialogs,
                         {[&unit] { return unit.device().isConnected(); },
                          [&io](const juce::String& text) { io.err << text << "\n"; }, juce::File()});
  // The command line's dialogs answer at once.
  bool started = false;
  // Because the dialogs answer at once, this callback has run by the time backupUnit or
  // restoreUnit returns. A refusal, or no call at all, leaves `started` false.
  const auto start = [&started](bool s) { started = s; };
  restore ? commands.restoreUnit(edition, start) : commands.backupUnit(edition, start);
  if (!started) return kExitFailed;
  if (restore) {
    io.err << "restoring ";
    printContent(image, io);
    io.err << " from " << textOf(args->file) << "\n";
  } else {
    io.err << "backing up the unit into " << textOf(args->file) << "\n";
  }
  // This blocks until the transfer ends. A false result covers a run that was cancelled.
  const bool finished = unit.runTransfer();
  // The file is written on a thread of its own: its last writing has landed
  // before anything is said about it.
  unit.finishBackupWrites();
  // A failed restore and a failed backup each say what is left afterwards: the unit's earlier
  // content, or the file's last whole writing.
  if (!finished) {
    io.err << (restore ? "restore" : "backup") << " did not finish"
           << (restore ? "; the unit keeps what it had stored before"
                       : "; the backup file holds what was last written whole")
           << "\n";
    return kExitFailed;
  }
  // The last writing holds the whole backup; a backup that could not be
  // written is no backup.
  if (!restore && !image.lastWriteOk()) {
    // This is checked only after finishBackupWrites, so lastWriteOk describes the final writing.
    io.err << "backup failed: cannot write " << textOf(args->file) << ": " << image.lastWriteProblem()
           << "\n";
    return kExitFailed;
  }
  // The counts printed now describe the image after the transfer.
  io.err << (restore ? "restored and stored in flash: " : "backed up: ");
  printContent(image, io);
  io.err << "\n";
  return kExitOk;
}

}  // namespace

// Backup and restore share run; only the restore flag differs.
int runBackupCommand(const Args& args, CliStreams& io) {
  return run(args, false, io);
}
int runRestoreCommand(const Args& args, CliStreams& io) {
  return run(args, true, io);
}

}  // namespace corvantide::cli

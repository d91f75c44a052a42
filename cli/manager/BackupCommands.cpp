#include "cli/manager/BackupCommands.h"

#include <iostream>
#include <optional>
#include <ostream>

#include "cli/common/Terminal.h"
#include "cli/manager/TerminalTransferView.h"
#include "cli/manager/UnitConnection.h"
#include "manager/link/BackupImage.h"
#include "manager/link/BackupRestore.h"

namespace corvantide::cli {
namespace {

struct BackupArgs {
  juce::File file;
  ConnectionOptions options;
  bool yes = false;
};

std::optional<BackupArgs> parse(const Args& arguments, bool restore, CliStreams& io) {
  Args args = arguments;
  BackupArgs parsed;
  std::string error;
  if (restore) parsed.yes = takeFlag(args, "--yes");
  if (!takeConnectionOptions(args, parsed.options, error) || args.size() != 1) {
    io.err << (error.empty() ? "a FILE is needed" : error) << "\nusage:\n"
           << (restore ? kRestoreUsage : kBackupUsage);
    return std::nullopt;
  }
  parsed.file =
      juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(args[0].c_str()));
  return parsed;
}

// The file's kind must be the unit's: a backup without an extension gets
// the unit's one.
bool fitEdition(juce::File& file, int edition, bool mustExist, CliStreams& io) {
  const juce::String wanted = backupExtension(edition);
  const juce::String other = backupExtension(edition == kGrandeEdition ? 1 : kGrandeEdition);
  if (file.hasFileExtension(other)) {
    io.err << file.getFileName() << " is a ." << other << " file; this unit (edition " << edition
           << ") takes ." << wanted << " files\n";
    return false;
  }
  if (!mustExist && file.getFileExtension().isEmpty()) file = file.withFileExtension(wanted);
  if (!file.hasFileExtension(wanted)) {
    io.err << file.getFileName() << ": a backup of this unit is a ." << wanted << " file\n";
    return false;
  }
  if (mustExist && !file.existsAsFile()) {
    io.err << "no such file: " << file.getFullPathName() << "\n";
    return false;
  }
  if (!mustExist && file.isDirectory()) {
    io.err << "a folder is in the way: " << file.getFullPathName() << "\n";
    return false;
  }
  return true;
}

// The file is already chosen on the command line; the warning is answered
// by --yes or on the terminal. Each answers at once.
class CommandLineDialogs : public BackupDialogs {
 public:
  CommandLineDialogs(const juce::File& file, bool yes, CliStreams& io) : file_(file), yes_(yes), io_(io) {}

  void chooseNewBackup(const BackupFileChoice&, PathChosen chosen) override { chosen(path()); }
  void chooseExistingBackup(const BackupFileChoice&, PathChosen chosen) override { chosen(path()); }
  void confirm(const BackupWarning& warning, Confirmed confirmed) override { confirmed(ask(warning)); }

 private:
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

  std::string path() const { return file_.getFullPathName().toStdString(); }
  juce::File file_;
  bool yes_;
  CliStreams& io_;
};

// Runs the transfer with the progress bar until the engine is done; Ctrl+C
// cancels as the dialog's button does. False when the unit was lost or the
// transfer cancelled.
bool runTransfer(UnitConnection& unit, CliStreams& io) {
  auto& state = unit.engine().transferState();
  TerminalTransferView view(io.err, IsTerminal(StandardStream::Err));
  bool cancelled = false;
  bool recoveryFailed = false;
  state.setView(&view);
  const TransferCallbacks connectionCallbacks = state.callbacks();
  TransferCallbacks callbacks;
  callbacks.showStatusMessage = [&io](const juce::String& text) { io.err << "\n" << text << "\n"; };
  callbacks.onDisconnect = [&recoveryFailed] { recoveryFailed = true; };
  state.setCallbacks(callbacks);
  InterruptCatcher interrupts;
  // Nothing is outstanding before the first tick has opened the dialog.
  const bool ok = unit.waitFor([&] {
    if (interrupts.takeInterrupt()) {
      if (view.cancelVisible()) {
        cancelled = true;
        state.cancelPressed();
      } else {
        io.err << "\nthe unit is busy and cannot be interrupted now\n";
      }
    }
    return recoveryFailed || (unit.engine().idle() && !state.dialogOpen());
  });
  state.setCallbacks(connectionCallbacks);
  state.setView(nullptr);
  if (recoveryFailed) io.err << "the unit did not recover after the cancel\n";
  if (cancelled && ok && !recoveryFailed) io.err << "cancelled\n";
  return ok && !cancelled && !recoveryFailed;
}

int countTables(BackupImage& image) {
  int tables = 0;
  for (int t = 0; t < TuningStore::kTables; ++t) tables += image.tunings().length(t) > 0 ? 1 : 0;
  return tables;
}

void printContent(BackupImage& image, CliStreams& io) {
  int banks = 0;
  int multis = 0;
  for (int b = 0; b < kBackupSingleBanks; ++b) banks += image.isBankComplete(b) ? 1 : 0;
  for (int m = 0; m < kBackupMultiBanks; ++m) multis += image.isMultiBankComplete(m) ? 1 : 0;
  io.err << banks << " banks, " << multis << " multi banks, " << image.favourites().count << " favourites, "
         << countTables(image) << " tuning tables";
}

int run(const Args& arguments, bool restore, CliStreams& io) {
  auto args = parse(arguments, restore, io);
  if (!args) return kExitUsage;
  UnitConnection unit(io);
  if (!unit.connect(args->options)) return kExitFailed;
  const int edition = unit.edition();
  if (!fitEdition(args->file, edition, restore, io)) return kExitFailed;

  auto& image = BackupImage::instance();
  CommandLineDialogs dialogs(args->file, args->yes, io);
  BackupRestore commands(
      unit.engine(), image, dialogs,
      {[&unit] { return unit.device().isConnected(); },
       [&io](const juce::String& text) { io.err << text << "\n"; }, args->file.getParentDirectory()});
  // The unit's greeting has its own progress; it is over before this starts.
  if (!unit.waitFor([&unit] { return !unit.engine().transferState().dialogOpen(); })) return kExitFailed;
  // The command line's dialogs answer at once.
  bool started = false;
  const auto start = [&started](bool s) { started = s; };
  restore ? commands.restoreUnit(edition, start) : commands.backupUnit(edition, start);
  if (!started) return kExitFailed;
  if (restore) {
    io.err << "restoring ";
    printContent(image, io);
    io.err << " from " << args->file.getFullPathName() << "\n";
  } else {
    io.err << "backing up the unit into " << args->file.getFullPathName() << "\n";
  }
  if (!runTransfer(unit, io)) {
    io.err << (restore ? "restore" : "backup") << " did not finish"
           << (restore ? "; the unit keeps what it had stored before"
                       : "; the backup file holds what was last written whole")
           << "\n";
    return kExitFailed;
  }
  io.err << (restore ? "restored and stored in flash: " : "backed up: ");
  printContent(image, io);
  io.err << "\n";
  return kExitOk;
}

}  // namespace

int runBackupCommand(const Args& args, CliStreams& io) {
  return run(args, false, io);
}
int runRestoreCommand(const Args& args, CliStreams& io) {
  return run(args, true, io);
}

}  // namespace corvantide::cli

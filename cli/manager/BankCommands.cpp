// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/manager/BankCommands.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>

#include "cli/manager/FileArguments.h"
#include "cli/manager/HistoryCommands.h"
#include "cli/manager/JsonText.h"
#include "cli/manager/SlotList.h"
#include "files/PathNames.h"
#include "manager/data/BankArchive.h"
#include "manager/data/BankDatManager.h"
#include "manager/data/BankFileChange.h"
#include "manager/data/ChangeDescriptions.h"
#include "manager/data/EditMessages.h"
#include "manager/data/NameRules.h"

namespace corvantide::cli {
namespace {

enum class FileKind { Single, Multi };

// Decided by the extension alone; any other file gives nullopt, which each caller rejects.
std::optional<FileKind> kindOfPath(const std::filesystem::path& file) {
  if (hasFileExtension(file, kSingleBankExtension)) return FileKind::Single;
  if (hasFileExtension(file, kMultiBankExtension)) return FileKind::Multi;
  return std::nullopt;
}

// One run of a bank command: the manager, what it said and the open entries.
class BankSession {
 public:
  // The manager's status callback keeps its last message in status_, which finish reports. status_
  // is declared before manager_, so it is constructed before the manager can call back into it.
  // The factory digests come from the streams when they are given, otherwise from the program
  // data.
  explicit BankSession(CliStreams& io)
      : io_(io),
        manager_(
            nullptr, [this](const juce::String& text) { status_ = text.toStdString(); }, factoryDigests(io)) {
  }

  // Releases every entry this session opened, including one that open refused for writing after it
  // had opened.
  ~BankSession() {
    for (int entry : entries_) manager_.release(entry);
  }

  BankDatManager& manager() { return manager_; }

  // Opens an existing bank file; -1 after printing why not. Factory banks
  // open only for reading, as in the browsers. A change takes the file's lock
  // itself and reads the file again under it.
  int open(const std::string& argument, bool forWriting) {
    const auto file = absolutePath(argument);
    const auto kind = kindOfPath(file);
    if (!kind) {
      io_.err << "not a bank file (.corva or .corvamulti): " << argument << "\n";
      return -1;
    }
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
      io_.err << "no such bank file: " << argument << "\n";
      return -1;
    }
    // A negative entry means the manager could not open the file. Its status message, if it set
    // one, says why.
    const int entry = *kind == FileKind::Single ? manager_.openSingleBankFile(textOf(file))
                                                : manager_.openMultiBankFile(textOf(file));
    if (entry < 0) {
      io_.err << (status_.empty() ? "cannot open " + argument : status_) << "\n";
      return -1;
    }
    // The entry is recorded before the factory check, so the destructor releases it even when open
    // returns -1.
    entries_.push_back(entry);
    // isFactoryData takes no entry; it is asked right after this open.
    if (forWriting && manager_.isFactoryData()) {
      io_.err << messages::kReadOnly << "\n";
      return -1;
    }
    return entry;
  }

  // The exit code of an editing call: its refusal message, or `otherwise`
  // when it did nothing without saying why.
  int finish(bool done, const char* otherwise = "nothing was changed") {
    // status_ is never cleared, so any message the manager sent during the session fails the
    // command, even when `done` is true.
    if (!status_.empty()) {
      io_.err << status_ << "\n";
      return kExitFailed;
    }
    if (!done) {
      io_.err << otherwise << "\n";
      return kExitFailed;
    }
    return kExitOk;
  }

 private:
  CliStreams& io_;
  std::string status_;
  BankDatManager manager_;
  std::vector<int> entries_;
};

// Prints the specific problem and then the whole bank usage.
int usageError(CliStreams& io, const std::string& what) {
  io.err << what << "\nusage:\n" << kBankUsage;
  return kExitUsage;
}

// Opens FILE for writing and applies one editing call to its entry; the exit
// code as BankSession::finish gives it.
template <typename Edit>
int editFile(const std::string& path, CliStreams& io, Edit edit,
             const char* otherwise = "nothing was changed") {
  // The session ends when editFile returns, which releases the entry.
  BankSession session(io);
  const int entry = session.open(path, true);
  if (entry < 0) return kExitFailed;
  return session.finish(edit(session.manager(), entry), otherwise);
}

constexpr const char* kTargetAndSlots = "TARGET must be 0-127 and SLOTS a list such as 3-4,7";

// Accepts exactly FILE or FILE --json. For example, "ls a b" and "ls a --json x" both give a usage
// error.
int listBank(const Args& args, CliStreams& io) {
  const bool json = args.size() == 2 && args[1] == "--json";
  if (args.empty() || (args.size() == 2 && !json) || args.size() > 2)
    return usageError(io, "bank ls FILE [--json]");
  BankSession session(io);
  const int entry = session.open(args[0], false);
  if (entry < 0) return kExitFailed;
  auto& data = *session.manager().getData(entry);
  const bool multi = data.getDataInfo().kind == DataKind::MultiFile;
  // The cast depends on the data's kind being MultiFile, which was checked on the line above.
  const auto* multiData = multi ? static_cast<const MultiCorvaDat*>(&data) : nullptr;
  const bool factory = session.manager().isFactoryData();

  if (json)
    io.out << "{\"kind\": \"" << (multi ? "multi" : "single")
           << "\", \"factory\": " << (factory ? "true" : "false") << ", \"slots\": [";
  else if (factory)
    io.out << "factory bank (never changed)\n";
  bool firstSlot = true;
  // A single-bank slot is listed when its patch length is nonzero. A multi slot is listed when its
  // record or either the upper or lower bank's slot is present, and its length then comes from
  // getMultiPatch.
  for (int slot = 0; slot < kSlotCount; ++slot) {
    int length = data.getPatch(slot, nullptr);
    if (multi) {
      const bool anything = multiData->isRecordPresent(slot) || multiData->upperBank().isPresent(slot) ||
                            multiData->lowerBank().isPresent(slot);
      if (!anything) continue;
      // The record is filled only to obtain the length.
      auto record = std::make_unique<MultiPatchRecord>();
      length = data.getMultiPatch(slot, *record);
    } else if (length == 0) {
      continue;
    }
    if (json) {
      // firstSlot puts a separator before every listed slot but the first. Names go through
      // jsonString so that the output stays valid JSON.
      io.out << (firstSlot ? "" : ", ") << "{\"slot\": " << slot
             << ", \"name\": " << jsonString(data.getName(slot));
      if (multi)
        io.out << ", \"upper\": " << jsonString(multiData->getUpperName(slot))
               << ", \"lower\": " << jsonString(multiData->getLowerName(slot));
      io.out << ", \"length\": " << length << "}";
    } else {
      // In the text form the slot is right-aligned in 3 columns and each name is padded to 16.
      // snprintf cuts a line at 95 characters.
      char line[96];
      std::snprintf(line, sizeof(line), "%3d  %-16s", slot, data.getName(slot).c_str());
      io.out << line;
      if (multi) {
        std::snprintf(line, sizeof(line), "  %-16s  %-16s", multiData->getUpperName(slot).c_str(),
                      multiData->getLowerName(slot).c_str());
        io.out << line;
      }
      io.out << "  " << length << "\n";
    }
    firstSlot = false;
  }
  if (json) io.out << "]}\n";
  return kExitOk;
}

int newBank(const Args& args, CliStreams& io) {
  // Requires exactly one FILE argument.
  if (args.size() != 1) return usageError(io, "bank new FILE");
  const auto file = absolutePath(args[0]);
  if (!kindOfPath(file)) return usageError(io, "the file must end in .corva or .corvamulti");
  std::error_code error;
  if (std::filesystem::is_directory(file, error)) {
    io.err << "a folder is in the way: " << args[0] << "\n";
    return kExitFailed;
  }
  // Factory banks are refused here by their digests, because a new file is never opened through a
  // BankSession.
  if (refuseFactoryBank(file, io)) return kExitFailed;
  std::string reason;
  // The new file is written with a change record marked as a new bank; on failure, `reason` says
  // why.
  if (!createEmptyBankFile(textOf(file), &reason, newChange(changes::kNewBank))) {
    io.err << "cannot write " << args[0] << ": " << reason << "\n";
    return kExitFailed;
  }
  return kExitOk;
}

// The name is checked against the rename dialog's rules before the file is opened, so a bad name
// fails without touching the file.
int renameSlot(const Args& args, CliStreams& io) {
  if (args.size() != 3) return usageError(io, "bank rename FILE SLOT NAME");
  const auto slot = parseSlotNumber(args[1]);
  if (!slot) return usageError(io, "SLOT must be 0-127");
  // The same checks as the rename dialog's, on the bytes as given.
  if (const auto problem = bytesRenameProblem(args[2])) {
    io.err << *problem << "\n";
    return kExitFailed;
  }
  return editFile(
      args[0], io,
      [&](BankDatManager& manager, int entry) { return manager.renamePatch(entry, *slot, args[2]); },
      "the slot is empty");
}

int moveSlots(const Args& args, CliStreams& io) {
  // --after is accepted only as the fourth argument. Any other fourth argument makes the count
  // wrong and gives a usage error.
  const bool after = args.size() == 4 && args[3] == "--after";
  if (args.size() != 3 && !after) return usageError(io, "bank move FILE TARGET SLOTS [--after]");
  const auto target = parseSlotNumber(args[1]);
  const auto slots = parseSlotList(args[2]);
  if (!target || !slots) return usageError(io, kTargetAndSlots);
  return editFile(args[0], io, [&](BankDatManager& manager, int entry) {
    return manager.insertPatches(entry, *target, after ? kPlaceAfter : kPlaceBefore, *slots);
  });
}

// Swaps SLOTS with the same number of slots counted from TARGET.
int swapSlots(const Args& args, CliStreams& io) {
  if (args.size() != 3) return usageError(io, "bank swap FILE TARGET SLOTS");
  const auto target = parseSlotNumber(args[1]);
  const auto slots = parseSlotList(args[2]);
  if (!target || !slots) return usageError(io, kTargetAndSlots);
  return editFile(args[0], io, [&](BankDatManager& manager, int entry) {
    return manager.swapPatches(entry, *target, *slots);
  });
}

int copySlots(const Args& args, CliStreams& io) {
  if (args.size() != 4) return usageError(io, "bank copy SRC SLOTS DST TARGET");
  const auto slots = parseSlotList(args[1]);
  const auto target = parseSlotNumber(args[3]);
  if (!target || !slots) return usageError(io, kTargetAndSlots);
  BankSession session(io);
  // The destination is opened for writing first, so a factory destination is refused before the
  // source is read. The source may be a factory bank.
  const int destination = session.open(args[2], true);
  if (destination < 0) return kExitFailed;
  const int source = session.open(args[0], false);
  if (source < 0) return kExitFailed;
  // copyPatches failing without a message is taken to be a copy between a single and a multi bank
  // file.
  return session.finish(session.manager().copyPatches(destination, *target, *slots, source),
                        "cannot copy between a single and a multi bank file");
}

// Empties every slot in the list; only SLOTS is parsed here.
int deleteSlots(const Args& args, CliStreams& io) {
  if (args.size() != 2) return usageError(io, "bank delete FILE SLOTS");
  const auto slots = parseSlotList(args[1]);
  if (!slots) return usageError(io, "SLOTS must be a list such as 3-4,7");
  return editFile(args[0], io,
                  [&](BankDatManager& manager, int entry) { return manager.deletePatches(entry, *slots); });
}

}  // namespace

int runBankCommand(const Args& args, CliStreams& io) {
  // Built once on the first call. history, undo and revert are handled by the history commands.
  static const std::map<std::string, std::function<int(const Args&, CliStreams&)>> commands = {
      {"ls", listBank},         {"new", newBank},       {"rename", renameSlot},  {"move", moveSlots},
      {"swap", swapSlots},      {"copy", copySlots},    {"delete", deleteSlots}, {"history", showBankHistory},
      {"undo", undoBankChange}, {"revert", revertBank},
  };
  if (args.empty()) return usageError(io, "bank: a subcommand is missing");
  const auto it = commands.find(args[0]);
  if (it == commands.end()) return usageError(io, "bank: unknown subcommand " + args[0]);
  // The subcommand's name is stripped, so each handler sees FILE as args[0].
  return it->second(Args(args.begin() + 1, args.end()), io);
}

}  // namespace corvantide::cli

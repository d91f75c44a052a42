// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/manager/TransferCommands.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <vector>

#include "cli/manager/FileArguments.h"
#include "cli/manager/UnitConnection.h"
#include "files/PathNames.h"
#include "manager/data/BankArchive.h"
#include "manager/data/BankDatManager.h"
#include "manager/data/MultiCorvaDat.h"
#include "manager/data/UnitRequests.h"

namespace corvantide::cli {
namespace {

bool extensionFits(const std::filesystem::path& file, const UnitBankArg& bank, CliStreams& io) {
  const char* wanted = bank.multi ? kMultiBankExtension : kSingleBankExtension;
  if (hasFileExtension(file, wanted)) return true;
  io.err << "a " << (bank.multi ? "multi" : "single") << " bank goes into a " << wanted << " file\n";
  return false;
}

// Which slots of a bank file go to the unit: a patch, or a whole multi.
std::vector<bool> filledSlots(const BankDatBase& data) {
  // One scratch record is reused for every slot of a multi file; a slot counts as filled when its
  // patch or whole multi reads with a positive result.
  const bool multi = data.getDataInfo().kind == DataKind::MultiFile;
  const auto record = std::make_unique<MultiPatchRecord>();
  std::vector<bool> filled;
  for (int slot = 0; slot < kSlotCount; ++slot)
    filled.push_back(multi ? data.getMultiPatch(slot, *record) > 0 : data.getPatch(slot, nullptr) > 0);
  return filled;
}

// The slots of a multi bank file that hold parts of a multi but not all three.
std::vector<int> partialMultis(const BankDatBase& data) {
  std::vector<int> partial;
  if (data.getDataInfo().kind != DataKind::MultiFile) return partial;
  const auto& multi = static_cast<const MultiCorvaDat&>(data);
  const auto filled = filledSlots(data);
  for (int slot = 0; slot < kSlotCount; ++slot)
    if (!filled[static_cast<size_t>(slot)] &&
        (multi.isRecordPresent(slot) || multi.upperBank().isPresent(slot) ||
         multi.lowerBank().isPresent(slot)))
      partial.push_back(slot);
  return partial;
}

int countFilled(const std::vector<bool>& filled) {
  return static_cast<int>(std::count(filled.begin(), filled.end(), true));
}

// An empty slot before a filled one: the filled slots behind it move up.
bool hasGaps(const std::vector<bool>& filled) {
  const auto firstEmpty = std::find(filled.begin(), filled.end(), false);
  return std::find(firstEmpty, filled.end(), true) != filled.end();
}

// A bank file copied onto a unit bank, each an entry of the manager, the
// copy made by its drag-and-drop operation.
class BankPush {
 public:
  // The callback writes into refusal_; refusal_ is declared before manager_, so it is constructed
  // first.
  BankPush(UnitConnection& unit, UnitRequests& requests, CliStreams& io)
      : unit_(unit),
        manager_(
            &requests, [this](const juce::String& text) { refusal_ = text.toStdString(); },
            factoryDigests(io)),
        io_(io) {}
  // Releases only the entries that were opened.
  ~BankPush() {
    if (fileEntry_ >= 0) manager_.release(fileEntry_);
    if (unitEntry_ >= 0) manager_.release(unitEntry_);
  }

  // The file entry is opened first; when the unit entry fails, nothing is printed here.
  bool open(const UnitBankArg& bank, const std::filesystem::path& file) {
    fileEntry_ =
        bank.multi ? manager_.openMultiBankFile(textOf(file)) : manager_.openSingleBankFile(textOf(file));
    if (fileEntry_ < 0) {
      io_.err << (refusal_.empty() ? "cannot open " + textOf(file) : refusal_) << "\n";
      return false;
    }
    unitEntry_ =
        bank.multi ? manager_.openMultiUnitBank(bank.index) : manager_.openSingleUnitBank(bank.index);
    return unitEntry_ >= 0;
  }

  bool push() {
    // All 128 file slots are copied to the unit entry starting at slot 0; a refusal recorded
    // during the call counts as failure even when copyPatches returned true.
    if (!manager_.copyPatches(unitEntry_, 0, SlotSelection::range(0, kSlotCount), fileEntry_) ||
        !refusal_.empty()) {
      io_.err << (refusal_.empty() ? std::string("the copy did not start") : refusal_) << "\n";
      return false;
    }
    // The queued sends happen in runTransfer.
    return unit_.runTransfer();
  }

  // Valid only after open succeeded.
  const BankDatBase& file() const { return *manager_.getData(fileEntry_); }

 private:
  UnitConnection& unit_;
  std::string refusal_;
  BankDatManager manager_;
  CliStreams& io_;
  int unitEntry_ = -1;
  int fileEntry_ = -1;
};

struct TransferArgs {
  UnitBankArg bank;
  std::filesystem::path file;
  ConnectionOptions options;
  bool burn = true;
};

// Parses "BANK FILE" (pull) or "FILE BANK" (push) and the options.
std::optional<TransferArgs> parseTransfer(const Args& arguments, bool bankFirst, const char* usage,
                                          CliStreams& io) {
  Args args = arguments;
  TransferArgs parsed;
  std::string error;
  // Burning is the default; only --no-burn turns it off.
  parsed.burn = !takeFlag(args, "--no-burn");
  if (!takeConnectionOptions(args, parsed.options, error) || args.size() != 2) {
    io.err << (error.empty() ? "a BANK and a FILE are needed" : error) << "\nusage:\n" << usage;
    return std::nullopt;
  }
  // bankFirst picks the order: true for pull ("BANK FILE"), false for push ("FILE BANK").
  const std::string& bankText = bankFirst ? args[0] : args[1];
  const auto bank = parseUnitBank(bankText);
  if (!bank) {
    io.err << "BANK must be A-H or M1-M5: " << bankText << "\n";
    return std::nullopt;
  }
  parsed.bank = *bank;
  parsed.file = absolutePath(bankFirst ? args[1] : args[0]);
  // The extension is checked before any connection is made.
  if (!extensionFits(parsed.file, parsed.bank, io)) return std::nullopt;
  return parsed;
}

bool connectFor(UnitConnection& unit, const TransferArgs& args, CliStreams& io) {
  if (!unit.connect(args.options)) return false;
  if (args.bank.multi && !unit.isGrande()) {
    io.err << "multi banks are only on a Grande (edition 3); this unit is edition " << unit.edition() << "\n";
    return false;
  }
  return true;
}

}  // namespace

int pullBank(UnitConnection& unit, const UnitBankArg& bank, const std::filesystem::path& file,
             CliStreams& io) {
  // The lock is held until the function returns, through the write below.
  const auto lock = lockForChange(file, io);
  if (lock == nullptr || refuseFactoryBank(file, io)) return kExitFailed;
  // The bank is gathered in memory and replaces the file only when complete,
  // so a failed pull leaves an existing file as it was.
  const auto all = SlotSelection::range(0, kSlotCount);
  CorvaDat single;
  MultiCorvaDat multi;
  io.err << "pulling bank " << unitBankName(bank) << "\n";
  // Only the object matching the bank kind is filled; the other stays empty.
  if (bank.multi)
    unit.requests().readMultis(bank.index, all, multi, 0);
  else
    unit.requests().readPatches(bank.index, all, single, 0);
  if (!unit.runTransfer()) {
    io.err << "pull failed; " << textOf(file) << " was not changed\n";
    return kExitFailed;
  }
  std::string reason;
  const bool written = bank.multi ? writeMultiBankFile(multi, textOf(file), &reason)
                                  : writeSingleBankFile(single, textOf(file), &reason);
  if (!written) {
    io.err << "cannot write " << textOf(file) << ": " << reason << "\n";
    return kExitFailed;
  }
  // Multi banks are counted by whole multis, single banks by present patches.
  const int filled = bank.multi ? countFilled(filledSlots(multi)) : single.countPresent();
  io.err << "pulled " << filled << " slots into " << textOf(file) << "\n";
  return kExitOk;
}

int pushBank(UnitConnection& unit, const std::filesystem::path& file, const UnitBankArg& bank, bool burn,
             CliStreams& io) {
  // The browsers always store what they send in flash; --no-burn leaves the
  // store out.
  unit.requests().setBurnAfterWrite(burn);
  BankPush copy(unit, unit.requests(), io);
  if (!copy.open(bank, file)) return kExitFailed;
  const auto slots = filledSlots(copy.file());
  const int filled = countFilled(slots);
  io.err << "pushing " << filled << " slots into bank " << unitBankName(bank)
         << (burn ? "" : " (not stored in flash)") << "\n";
  if (const auto partial = partialMultis(copy.file()); !partial.empty()) {
    io.err << "note: slot" << (partial.size() > 1 ? "s " : " ");
    for (size_t i = 0; i < partial.size(); ++i) io.err << (i > 0 ? ", " : "") << partial[i];
    io.err << (partial.size() > 1 ? " hold" : " holds")
           << " no whole multi (upper, lower and multi record) and " << (partial.size() > 1 ? "are" : "is")
           << " not sent\n";
  }
  // The copy sends the filled slots one after the other, as a drag between
  // the browsers does; say so before the unit's slots shift.
  if (hasGaps(slots))
    io.err << "note: the file has empty slots; the patches after them go to the next free unit slots "
              "(slots "
           << filled << "-127 of the unit keep what they hold)\n";
  if (!copy.push()) {
    io.err << "push failed\n";
    return kExitFailed;
  }
  io.err << "pushed " << filled << " slots" << (burn ? " and stored them in flash" : "") << "\n";
  return kExitOk;
}

int runPullCommand(const Args& arguments, CliStreams& io) {
  const auto args = parseTransfer(arguments, true, kPullUsage, io);
  if (!args) return kExitUsage;
  std::error_code error;
  // Checked before connecting; the error_code overload reports errors as false instead of
  // throwing.
  if (std::filesystem::is_directory(args->file, error)) {
    io.err << "a folder is in the way: " << textOf(args->file) << "\n";
    return kExitFailed;
  }
  UnitConnection unit(io);
  if (!connectFor(unit, *args, io)) return kExitFailed;
  return pullBank(unit, args->bank, args->file, io);
}

int runPushCommand(const Args& arguments, CliStreams& io) {
  const auto args = parseTransfer(arguments, false, kPushUsage, io);
  if (!args) return kExitUsage;
  std::error_code error;
  // Checked before connecting, so a missing file is reported without touching the unit.
  if (!std::filesystem::exists(args->file, error)) {
    io.err << "no such bank file: " << textOf(args->file) << "\n";
    return kExitFailed;
  }
  UnitConnection unit(io);
  if (!connectFor(unit, *args, io)) return kExitFailed;
  return pushBank(unit, args->file, args->bank, args->burn, io);
}

}  // namespace corvantide::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/manager/LibraryCommands.h"

#include <optional>
#include <ostream>

#include "cli/manager/FileArguments.h"
#include "cli/manager/JsonText.h"
#include "cli/manager/UnitConnection.h"
#include "cli/manager/UnitPrints.h"
#include "files/PathNames.h"
#include "manager/data/BankArchive.h"
#include "manager/data/ManagerSettings.h"
#include "manager/data/NameIndex.h"
#include "manager/data/SlotSearch.h"
#include "manager/engine/BackupImage.h"
#include "manager_app/ConnectionOptions.h"

namespace corvantide::cli {
namespace {

// The options find and dupes share.
struct SearchArgs {
  // Filled from the connection options left after --json and --folder are taken.
  ConnectionOptions connection;
  bool withUnit = false;  // only with --virtual or --port: no search waits for a unit it was not told of
  bool json = false;
  // Absolute; defaults to the current user's bank folder when --folder is not given.
  std::filesystem::path folder;
  // The positional arguments left once every option is removed.
  Args rest;
};

// Takes --json, then the first --folder with its DIR, then the connection options; a later
// --folder stays in rest.
std::optional<SearchArgs> parseSearch(const Args& arguments, const char* usage, CliStreams& io) {
  SearchArgs parsed;
  parsed.rest = arguments;
  parsed.json = takeFlag(parsed.rest, "--json");
  std::string error;
  for (auto it = parsed.rest.begin(); it != parsed.rest.end(); ++it) {
    if (*it != "--folder") continue;
    if (it + 1 == parsed.rest.end())
      error = "--folder needs a DIR";
    else
      parsed.folder = absolutePath(*(it + 1));
    // std::min keeps a trailing "--folder" with no DIR from erasing past the end; the break is
    // needed because erase invalidates the iterator.
    parsed.rest.erase(it, std::min(it + 2, parsed.rest.end()));
    break;
  }
  // When the --folder error is set, takeConnectionOptions is skipped by the short-circuit.
  if (!error.empty() || !takeConnectionOptions(parsed.rest, parsed.connection, error)) {
    io.err << error << "\nusage:\n" << usage;
    return std::nullopt;
  }
  parsed.withUnit = !parsed.connection.unitOptions.empty() || !parsed.connection.port.empty();
  if (parsed.folder.empty())
    parsed.folder = pathFromText(ManagerFolders::forCurrentUser().bankRoot.getFullPathName().toStdString());
  return parsed;
}

// The bank files under the folder, then (with a unit) the unit's banks.
struct Searched {
  NameTable files;
  std::vector<BankPrint> unit;
  // The pointers point into unit, so they stay valid only while this Searched lives and unit is
  // not changed.
  std::vector<const BankPrint*> unitPrints() const {
    std::vector<const BankPrint*> prints;
    for (const auto& u : unit) prints.push_back(&u);
    return prints;
  }
};

// unitSounds reads the unit's whole banks (dupes compares sounds); otherwise only the names are
// read (find matches names).
std::optional<Searched> gather(const SearchArgs& args, bool unitSounds, CliStreams& io) {
  Searched searched;
  NameIndex index(NameIndex::defaultFile());
  // The folder is scanned through the name index kept in its default file.
  searched.files = index.scan(args.folder);
  if (!args.withUnit) return searched;
  UnitConnection unit(io);
  if (!unit.connect(args.connection)) return std::nullopt;
  auto prints = unitSounds ? readUnitBanks(unit, io) : readUnitNames(unit, io);
  if (!prints) return std::nullopt;
  // "A" becomes "unit:A", so unit slots are told apart from file slots in the output.
  for (auto& print : *prints) print.label = "unit:" + print.label;
  searched.unit = std::move(*prints);
  return searched;
}

std::string refJson(const SlotRef& ref) {
  return "{\"location\": " + jsonString(ref.location) + ", \"slot\": " + std::to_string(ref.slot) +
         ", \"name\": " + jsonString(ref.name) + "}";
}

std::string refLine(const SlotRef& ref) {
  return ref.location + "\t" + std::to_string(ref.slot) + "\t" + ref.name;
}

// In JSON the caller writes the brackets around the list of groups; as text, each group ends with
// a blank line.
void printGroups(const std::vector<std::vector<SlotRef>>& groups, bool json, std::ostream& out) {
  bool firstGroup = true;
  for (const auto& group : groups) {
    if (json) {
      out << (firstGroup ? "[" : ", [");
      for (size_t i = 0; i < group.size(); ++i) out << (i == 0 ? "" : ", ") << refJson(group[i]);
      out << "]";
    } else {
      for (const auto& ref : group) out << refLine(ref) << "\n";
      out << "\n";
    }
    firstGroup = false;
  }
}

// One side of a comparison: a bank file, or the banks of a backup or of the
// unit, labelled as the unit's are ("A", "M2").
struct Side {
  bool bankFile = false;
  std::vector<BankPrint> banks;
};

// The literal "unit" reads the connected unit's banks; otherwise the extension picks a single or
// multi bank file, and any other file is tried as a backup.
std::optional<Side> readSide(const std::string& argument, const ConnectionOptions& connection,
                             CliStreams& io) {
  if (argument == "unit") {
    UnitConnection unit(io);
    if (!unit.connect(connection)) return std::nullopt;
    auto banks = readUnitBanks(unit, io);
    if (!banks) return std::nullopt;
    return Side{false, std::move(*banks)};
  }
  const auto file = absolutePath(argument);
  const auto name = textOf(file.filename());
  std::string reason;
  if (hasFileExtension(file, kSingleBankExtension)) {
    auto bank = std::make_unique<CorvaDat>();
    // A load result of 0 means success; on failure reason holds the loader's explanation, printed
    // below.
    if (bank->load(textOf(file), &reason) == 0) return Side{true, {printOf(*bank, name)}};
  } else if (hasFileExtension(file, kMultiBankExtension)) {
    auto bank = std::make_unique<MultiCorvaDat>();
    if (bank->load(textOf(file), &reason) == 0) return Side{true, {printOf(*bank, name)}};
  } else {
    auto image = std::make_unique<BackupImage>();
    if (image->readBackupFile(textOf(file))) {
      std::vector<BankPrint> prints;
      // Only complete banks are taken; bank b is labelled 'A' + b (b = 2 gives "C"), multi bank m
      // as "M" + (m + 1) (m = 0 gives "M1").
      for (int b = 0; b < kBackupSingleBanks; ++b)
        if (image->isBankComplete(b))
          prints.push_back(printOf(image->bank(b), std::string(1, char('A' + b))));
      for (int m = 0; m < kBackupMultiBanks; ++m)
        if (image->isMultiBankComplete(m))
          prints.push_back(printOf(image->multiBank(m), "M" + std::to_string(m + 1)));
      return Side{false, std::move(prints)};
    }
    reason = "neither a bank file nor a backup";
  }
  io.err << "cannot read " << argument << ": " << reason << "\n";
  return std::nullopt;
}

}  // namespace

int runFindCommand(const Args& arguments, CliStreams& io) {
  auto args = parseSearch(arguments, kFindUsage, io);
  if (!args) return kExitUsage;
  // An empty TEXT is refused, since it would match every name.
  if (args->rest.size() != 1 || args->rest[0].empty()) {
    io.err << "find needs one TEXT\nusage:\n" << kFindUsage;
    return kExitUsage;
  }
  const auto searched = gather(*args, false, io);
  if (!searched) return kExitFailed;
  auto found = findByName(searched->files, args->rest[0]);
  // Unit matches are appended after the file matches, so files are listed first.
  const auto onUnit = findByName(searched->unitPrints(), args->rest[0]);
  found.insert(found.end(), onUnit.begin(), onUnit.end());
  if (args->json) {
    io.out << "{\"slots\": [";
    for (size_t i = 0; i < found.size(); ++i) io.out << (i == 0 ? "" : ", ") << refJson(found[i]);
    io.out << "]}\n";
  } else {
    for (const auto& ref : found) io.out << refLine(ref) << "\n";
  }
  return kExitOk;
}

int runDupesCommand(const Args& arguments, CliStreams& io) {
  auto args = parseSearch(arguments, kDupesUsage, io);
  if (!args) return kExitUsage;
  if (!args->rest.empty()) {
    io.err << "unexpected arguments\nusage:\n" << kDupesUsage;
    return kExitUsage;
  }
  const auto searched = gather(*args, true, io);
  if (!searched) return kExitFailed;
  // The files first, as find lists them.
  const auto files = searched->files.prints();
  std::vector<const BankPrint*> prints;
  // These pointers point into files, which must live until findDuplicates is done.
  for (const auto& file : files) prints.push_back(&file);
  for (const auto* unit : searched->unitPrints()) prints.push_back(unit);
  const auto groups = findDuplicates(prints);
  if (args->json) {
    io.out << "{\"same_sound\": [";
    printGroups(groups.sameSound, true, io.out);
    io.out << "], \"same_name\": [";
    printGroups(groups.sameName, true, io.out);
    io.out << "]}\n";
    return kExitOk;
  }
  io.out << "# the same sound\n";
  printGroups(groups.sameSound, false, io.out);
  io.out << "# the same name, other sounds\n";
  printGroups(groups.sameName, false, io.out);
  return kExitOk;
}

int runDiffCommand(const Args& arguments, CliStreams& io) {
  Args args = arguments;
  const bool json = takeFlag(args, "--json");
  ConnectionOptions connection;
  std::string error;
  if (!takeConnectionOptions(args, connection, error) || args.size() != 2) {
    io.err << (error.empty() ? "diff needs A and B" : error) << "\nusage:\n" << kDiffUsage;
    return kExitUsage;
  }
  // Both sides are read before their kinds are compared; each "unit" side makes its own
  // connection.
  const auto before = readSide(args[0], connection, io);
  if (!before) return kExitFailed;
  const auto after = readSide(args[1], connection, io);
  if (!after) return kExitFailed;

  std::vector<SlotDifference> differences;
  // A bank file side holds one bank and an unlabelled pairing, so it is only compared with another
  // bank file.
  if (before->bankFile != after->bankFile) {
    io.err << "compare a bank file with a bank file, and a backup or the unit with a backup or the unit\n";
    return kExitUsage;
  }
  if (before->bankFile) {
    // A bank file side always holds exactly one print, so front is its bank.
    const auto& a = before->banks.front();
    const auto& b = after->banks.front();
    if (a.multi != b.multi) {
      io.err << "a single bank and a multi bank cannot be compared\n";
      return kExitFailed;
    }
    differences = compareBanks(a, b, b.label);
  } else {
    // Banks of a backup or the unit, paired by their names; a bank on one
    // side only counts as all added (or all removed).
    const BankPrint empty;
    // Example: before holds A and B, after holds A and C: A is compared with A, C with the empty
    // bank (all added), and below B with the empty bank (all removed).
    for (const auto& b : after->banks) {
      const BankPrint* a = &empty;
      for (const auto& candidate : before->banks)
        if (candidate.label == b.label) a = &candidate;
      const auto more = compareBanks(*a, b, b.label);
      differences.insert(differences.end(), more.begin(), more.end());
    }
    // The banks only on the before side come last, after every bank of the after side.
    for (const auto& a : before->banks) {
      bool paired = false;
      for (const auto& b : after->banks) paired = paired || b.label == a.label;
      if (paired) continue;
      const auto more = compareBanks(a, empty, a.label);
      differences.insert(differences.end(), more.begin(), more.end());
    }
  }
  if (json) io.out << "{\"differences\": [";
  bool first = true;
  for (const auto& d : differences) {
    if (json)
      io.out << (first ? "" : ", ") << "{\"bank\": " << jsonString(d.bank) << ", \"slot\": " << d.slot
             << ", \"change\": \"" << slotChangeName(d.change) << "\", \"before\": " << jsonString(d.before)
             << ", \"after\": " << jsonString(d.after) << "}";
    else
      io.out << d.bank << "\t" << d.slot << "\t" << slotChangeName(d.change) << "\t" << d.before << "\t"
             << d.after << "\n";
    first = false;
  }
  if (json) io.out << "]}\n";
  return kExitOk;
}

}  // namespace corvantide::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/manager/HistoryCommands.h"

#include <juce_core/juce_core.h>

#include <ostream>

#include "cli/manager/FileArguments.h"
#include "cli/manager/JsonText.h"
#include "files/PathNames.h"
#include "manager/data/BankArchive.h"
#include "manager/data/BankUndo.h"

namespace corvantide::cli {
namespace {

// Turns milliseconds since 1970 into local date and time text, the form both the listing and the
// JSON "time" field use.
std::string timeText(int64_t ms) {
  return juce::Time(ms).formatted("%Y-%m-%d %H:%M:%S").toStdString();
}

// Either bank extension is accepted; anything else is refused before a lock is taken.
bool isBankPath(const std::filesystem::path& file) {
  return hasFileExtension(file, kSingleBankExtension) || hasFileExtension(file, kMultiBankExtension);
}

// Null when no history is installed for this process; the reason is already printed, so callers
// only return kExitFailed.
BankHistory* historyOrSay(CliStreams& io) {
  auto* history = installedBankHistory();
  if (history == nullptr) io.err << "no history of bank files is kept\n";
  return history;
}

// Locks the bank, refuses factory banks, restores, and says what was done.
template <typename Restore>
int restoreWith(const std::string& argument, CliStreams& io, Restore restore) {
  auto* history = historyOrSay(io);
  if (history == nullptr) return kExitFailed;
  const auto file = absolutePath(argument);
  if (!isBankPath(file)) {
    io.err << "not a bank file (.corva or .corvamulti): " << argument << "\n";
    return kExitFailed;
  }
  // The lock comes first so that the factory check and the restore both run while it is held; it
  // is released when the function returns, after the restore.
  const auto lock = lockForChange(file, io);
  // Short-circuit: refuseFactoryBank runs only once the lock is held, and both print their own
  // reason.
  if (lock == nullptr || refuseFactoryBank(file, io)) return kExitFailed;
  const auto result = restore(*history, file);
  if (!result.done) {
    io.err << result.problem << "\n";
    return kExitFailed;
  }
  io.err << result.description << "\n";
  return kExitOk;
}

}  // namespace

int showBankHistory(const Args& args, CliStreams& io) {
  // --json counts only as the second argument: "FILE --json" works, while "--json FILE" leaves
  // args[1] as FILE and ends in the usage message.
  const bool json = args.size() == 2 && args[1] == "--json";
  if (args.size() != 1 && !json) {
    io.err << "usage: bank history FILE [--json]\n";
    return kExitUsage;
  }
  auto* history = historyOrSay(io);
  if (history == nullptr) return kExitFailed;
  // The argument is made absolute before the history is asked, so relative and absolute spellings
  // of one file give the same answer.
  const auto versions = history->versions(absolutePath(args[0]));
  // An empty list is an answer too, but a silent one reads like a mistyped name.
  if (versions.empty() && !json) io.out << "no history is kept for " << args[0] << "\n";
  // With no versions the JSON is still well formed: {"versions": []}.
  if (json) io.out << "{\"versions\": [";
  bool first = true;
  for (const auto& v : versions) {
    if (json) {
      io.out << (first ? "" : ", ") << "{\"number\": " << v.number
             << ", \"time\": " << jsonString(timeText(v.timeMs)) << ", \"size\": " << v.size
             << ", \"description\": " << jsonString(v.description) << "}";
    } else {
      io.out << v.number << "  " << timeText(v.timeMs) << "  " << v.description << "\n";
    }
    first = false;
  }
  if (json) io.out << "]}\n";
  return kExitOk;
}

int undoBankChange(const Args& args, CliStreams& io) {
  if (args.size() != 1) {
    io.err << "usage: bank undo FILE\n";
    return kExitUsage;
  }
  return restoreWith(args[0], io, [](BankHistory& history, const std::filesystem::path& file) {
    return undoLastChange(history, file);
  });
}

int revertBank(const Args& args, CliStreams& io) {
  // getIntValue reads leading digits and gives 0 for text without them, so the round trip back to
  // text rejects forms such as "3x", "03" or "+3" ("03" gives 3, "3" differs from "03"); number <=
  // 0 rejects "0", negatives and non-numbers.
  const int number = args.size() == 2 ? juce::String(args[1]).getIntValue() : 0;
  if (args.size() != 2 || number <= 0 || juce::String(number).toStdString() != args[1]) {
    io.err << "usage: bank revert FILE N (N as bank history lists it)\n";
    return kExitUsage;
  }
  // The checked number is captured by value for the restore.
  return restoreWith(args[0], io, [number](BankHistory& history, const std::filesystem::path& file) {
    return revertTo(history, file, number);
  });
}

}  // namespace corvantide::cli

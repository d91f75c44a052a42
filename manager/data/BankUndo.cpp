// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/BankUndo.h"

#include "files/FileReplacement.h"
#include "files/PathNames.h"

namespace corvantide {
namespace {

// A refusal carries no description, only the problem.
RestoreResult refused(std::string problem) {
  return {false, {}, std::move(problem)};
}

// Keeps what the file holds, then writes version `number` over it.
RestoreResult restore(BankHistory& history, const std::filesystem::path& bank, int number,
                      std::string description, int position = -1, int newest = -1) {
  // The version's bytes are fetched before anything is kept, so a missing version changes neither
  // the history nor the file. Then the present content is kept as a new version, and only then is
  // the file written. `position` and `newest` are passed on to `keep` unchanged; the defaults of
  // -1 are used by undo and revert.
  const auto bytes = history.content(bank, number);
  if (!bytes) return refused("version " + std::to_string(number) + " of " + textOf(bank) + " is not kept");
  if (!history.keep(bank, newChange(description), position, newest))
    return refused("the present content of " + textOf(bank) + " cannot be kept first");
  std::string reason;
  if (!replaceFileWith(bank, bytes->data(), bytes->size(), &reason)) {
    // The present content is already kept when the write fails, so `separateNewest` is called on
    // it before refusing.
    history.separateNewest(bank);
    return refused("cannot write " + textOf(bank) + ": " + reason);
  }
  return {true, std::move(description), {}};
}

// Takes the last entry that `versions` lists, or nothing when that list is empty.
std::optional<HistoryVersion> newestVersion(const BankHistory& history, const std::filesystem::path& bank) {
  const auto list = history.versions(bank);
  if (list.empty()) return std::nullopt;
  return list.back();
}

}  // namespace

RestoreResult undoLastChange(BankHistory& history, const std::filesystem::path& bank) {
  const auto last = newestVersion(history, bank);
  if (!last) return refused("no history is kept for " + textOf(bank));
  // Undoing an undo is a redo, and says so.
  const std::string undoPrefix = "undo: ";
  // `rfind(prefix, 0) == 0` is a starts-with test. Newest "undo: rename slot 2 to Pad" gives
  // "redo: rename slot 2 to Pad"; newest "rename slot 2 to Pad" gives "undo: rename slot 2 to
  // Pad".
  const bool redo = last->description.rfind(undoPrefix, 0) == 0;
  return restore(
      history, bank, last->number,
      redo ? "redo: " + last->description.substr(undoPrefix.size()) : undoPrefix + last->description);
}

RestoreResult revertTo(BankHistory& history, const std::filesystem::path& bank, int number) {
  return restore(history, bank, number, "revert to version " + std::to_string(number));
}

bool canStepBack(const BankHistory& history, const std::filesystem::path& bank) {
  const auto last = newestVersion(history, bank);
  // Back is possible only when a version exists at the newest version's `position`.
  return last && history.version(bank, last->position).has_value();
}

bool canStepForward(const BankHistory& history, const std::filesystem::path& bank) {
  const auto last = newestVersion(history, bank);
  // Forward is possible only while `position` is below `newest`.
  return last && last->position < last->newest;
}

RestoreResult stepBack(BankHistory& history, const std::filesystem::path& bank) {
  const auto last = newestVersion(history, bank);
  if (!last) return refused("nothing to undo");
  const auto undone = history.version(bank, last->position);
  if (!undone) return refused("nothing to undo");
  // The new position is one below the undone version's number, and `newest` is carried over so
  // that a redo stays possible.
  return restore(history, bank, undone->number, "undo: " + undone->description, undone->number - 1,
                 last->newest);
}

RestoreResult stepForward(BankHistory& history, const std::filesystem::path& bank) {
  const auto last = newestVersion(history, bank);
  if (!last || last->position >= last->newest) return refused("nothing to redo");
  // The file as the change after the present position left it is what the
  // version after that change's own version holds.
  const int redone = last->position + 1;
  const auto change = history.version(bank, redone);
  return restore(history, bank, redone + 1, "redo: " + (change ? change->description : std::string("change")),
                 redone, last->newest);
}

}  // namespace corvantide

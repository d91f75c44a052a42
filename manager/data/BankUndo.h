// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bringing a bank file back to a kept version. Every restore is itself a
// change: what the file held is kept first, so nothing is ever lost.
//
// - undoLastChange: the version before the newest change (a second undo
//   undoes the undo: a redo).
// - revertTo: any kept version.
// - stepBack / stepForward: the window's undo and redo, walking the changes
//   one by one; a change made after stepping back ends the redo.

#include <filesystem>
#include <string>

#include "manager/data/BankHistory.h"

namespace corvantide {

struct RestoreResult {
  bool done = false;
  std::string description;  // of the restore, as kept in the history
  std::string problem;      // why not, when not done
};

RestoreResult undoLastChange(BankHistory& history, const std::filesystem::path& bank);
RestoreResult revertTo(BankHistory& history, const std::filesystem::path& bank, int number);
RestoreResult stepBack(BankHistory& history, const std::filesystem::path& bank);
RestoreResult stepForward(BankHistory& history, const std::filesystem::path& bank);
bool canStepBack(const BankHistory& history, const std::filesystem::path& bank);
bool canStepForward(const BankHistory& history, const std::filesystem::path& bank);

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way a bank file is changed, by the window and the command line
// alike. A change is an operation, not a picture of what a window shows:
// under the file's lock (the same lock every program takes) the bank is read
// again from disk, the operation is applied to what the file holds now, and
// the file is written once. A change another program made meanwhile is kept.
// When the slots an operation relies on are no longer what was shown (another
// program emptied or replaced them), the operation is refused and the bank
// shows what the file holds.
#include <juce_core/juce_core.h>

#include <functional>
#include <string>
#include <vector>

#include "manager/data/BankDatBase.h"
#include "manager/data/ChangeNote.h"

namespace corvantide {

struct BankFileChange {
  // What changes, in one line as the user would say it ("rename slot 2 to
  // Warm Pad").
  std::string description;
  // The slots whose shown content the operation relies on.
  std::vector<int> reliesOn;
  // Makes the change on the bank as the file holds it now; false refuses it
  // (having changed nothing).
  std::function<bool(BankDatBase& bank)> apply;
  // The change replaces the whole file whatever it holds (a new bank, a
  // pull): the file is not read first, and is written even when unreadable.
  bool replacesWhole = false;
  // The caller holds the file's lock already (a pull holds it while it runs).
  bool lockHeld = false;
  // One more write of a change the bank already names (the patches of a
  // fetch arrive one by one): the file's history keeps one version for all.
  bool continuesChange = false;
};

enum class ChangeOutcome { Written, Refused, ChangedOnDisk, Failed };

struct BankFileChangeResult {
  ChangeOutcome outcome = ChangeOutcome::Written;
  // For ChangedOnDisk and Failed: names the file, the change and why.
  juce::String message{};
  // For Failed: why, as the system or the reader said it.
  std::string reason{};
  bool written() const { return outcome == ChangeOutcome::Written; }
};

// `bank` is a bank file's data (CorvaDat or MultiCorvaDat). Data without a
// file (a clipboard, a bank gathered in memory) only takes the change. After
// a failed write, `bank` holds what the file holds, and its listeners are
// told.
BankFileChangeResult changeBankFile(BankDatBase& bank, const BankFileChange& change);

// Saves an empty bank at the path in place of any file there, multi for
// ".corvamulti" and single for ".corva"; other paths are not touched (false).
// True when the empty bank was written; false with the reason otherwise.
bool createEmptyBankFile(const std::string& path, std::string* reason = nullptr, const ChangeNote& note = {});

// The slots a selection covers, with `extra` slots from `from` on, for
// BankFileChange::reliesOn.
std::vector<int> slotsOf(const SlotSelection& selection, int from = 0, int extra = 0);

}  // namespace corvantide

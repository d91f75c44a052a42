// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one-line descriptions of bank-file changes that the history shows.
// Slots are counted from 1, as the browsers show them.

#include <string>

#include "manager/data/PatchData.h"
#include "manager/data/SlotSelection.h"

namespace corvantide::changes {

// "slot 3" or "4 slots".
std::string slotsText(const SlotSelection& selection);
// "unit bank B", "unit multi bank M2", or the file's name.
std::string sourceText(const DataInfo& source);

std::string rename(int slot, const std::string& name);
std::string move(const SlotSelection& selection, int target);
std::string swap(const SlotSelection& selection, int target);
std::string copy(const SlotSelection& selection, const DataInfo& source);
std::string paste(int count, int target);
std::string erase(const SlotSelection& selection);
std::string pull(const std::string& unitBank);
inline constexpr const char* kNewBank = "new empty bank";

}  // namespace corvantide::changes

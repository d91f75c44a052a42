// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Slot numbers on the command line: "7", "3-4,7", each 0 to 127.

#include <optional>
#include <string>

#include "manager/data/SlotSelection.h"

namespace corvantide::cli {

std::optional<int> parseSlotNumber(const std::string& text);
std::optional<SlotSelection> parseSlotList(const std::string& text);

}  // namespace corvantide::cli

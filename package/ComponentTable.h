// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The built-in table of package components: where each one goes in the unit's
// flash and how large it may be. Two builds carry different tables, so every
// lookup takes the table to use; the full 30-row table is the default.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "package/Alert.h"

namespace corvantide {

struct ComponentInfo_t {
  std::string_view name;
  uint32_t flashAddress;
  uint32_t sizeLimit;
};

using ComponentTable = std::span<const ComponentInfo_t>;

// The 30-row table.
extern const ComponentTable kComponentTable;
// The 28-row table of the macOS-style updater: no "R8 system" and no
// "R8_wd system", and 0x70000 as the limit of "stm32 code" and "gd32 code".
extern const ComponentTable kMacComponentTable;

// Texts the reader shows when a component is refused.
inline constexpr std::string_view kTargetNotFoundText = "Specified target not found.";
inline constexpr std::string_view kSizeExceedsLimitText = "File size exceeds limit.";

// Row index of the first row whose name equals name exactly, or -1.
int FindComponent(std::string_view name, ComponentTable table = kComponentTable);

// 0 when the component is in the table and length is within its limit (equal
// is accepted); otherwise shows the matching text through alert and returns
// -1 (unknown name) or -2 (too large).
int CheckComponent(std::string_view name, int64_t length, const Alert& alert,
                   ComponentTable table = kComponentTable);

// Receiving chips, told apart by a target id derived from the name.
enum TargetId : int {
  kTargetMainBoard = 0,
  kTargetStm32Sub = 1,
  kTargetStm32F030Keys = 2,
  kTargetSecondMainBoard = 3,
  kTargetGd32Sub = 4,
  kTargetGd32F330Keys = 5,
};

struct ResolvedTarget {
  bool resolved = false;
  uint32_t flashAddress = 0;
  int targetId = kTargetMainBoard;
};

// Flash address and target id of a component; an unknown name gives a
// not-resolved result with address 0 and target 0.
ResolvedTarget ResolveTarget(std::string_view name, ComponentTable table = kComponentTable);

// Short description of the chip a target id names ("main board", ...).
std::string_view TargetChipName(int targetId);

}  // namespace corvantide

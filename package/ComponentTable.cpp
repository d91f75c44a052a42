// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/ComponentTable.h"

#include <array>

namespace corvantide {

namespace {

// clang-format off
constexpr std::array<ComponentInfo_t, 30> kFullTable = {{
    {"R8 code", 0x40020000, 0x200000},
    {"R8 voice", 0x40200000, 0x5000000},
    {"R8 Reserve1", 0x479C0000, 0x100000},
    {"R8 Reserve2", 0x47AC0000, 0x100000},
    {"R8 Reserve3", 0x47BC0000, 0x100000},
    {"R8 selfcheck", 0x47CC0000, 0x132000},
    {"R8 system", 0x47E00000, 0x20000},
    {"R8 patch", 0x47F00000, 0xA5400},
    {"R8 patch(5)", 0x47E80000, 0x14A800},
    {"stm32 code", 0x08010000, 0x100000},
    {"gd32 code", 0x08010000, 0x100000},
    {"stm32F030 code", 0x08002800, 0xD800},
    {"gd32F330 code", 0x08002800, 0xD800},
    {"Z-R8 bootloader", 0x40000000, 0x20000},
    {"R8_s code", 0x40020000, 0x132000},
    {"R8_s voice", 0x40200000, 0x5000000},
    {"R8_s Reserve1", 0x479C0000, 0x100000},
    {"R8_s Reserve2", 0x47AC0000, 0x100000},
    {"R8_s selfcheck", 0x47CC0000, 0x132000},
    {"Z-R8_s bootloader", 0x40000000, 0x20000},
    {"R8_wd Reserve1", 0x42600000, 0x100000},
    {"R8_wd Reserve2", 0x42700000, 0x100000},
    {"R8_wd Reserve3", 0x42800000, 0x100000},
    {"R8_wd selfcheck", 0x42900000, 0x132000},
    {"R8_wd system", 0x42A40000, 0x20000},
    {"R8_wd patch", 0x42200000, 0x200000},
    {"R8_gr patch", 0x472C0000, 0x300000},
    {"R8_gr multi patch", 0x401E0000, 0x20000},
    {"R8_gr lower patch", 0x475C0000, 0x200000},
    {"R8_gr upper patch", 0x477C0000, 0x200000},
}};
// clang-format on

// The macOS-style updater carries the same rows less the two system areas,
// and a smaller sub-board controller limit.
constexpr std::array<ComponentInfo_t, 28> macTable() {
  // Holds the component tables as constant arrays viewed through spans. macTable derives the 28
  // rows at compile time by copying the full table, skipping the two system rows and lowering two
  // limits. FindComponent scans a table for an exact name. CheckComponent and ResolveTarget build
  // on it, so both refuse the same unknown names. TargetChipName turns the id from ResolveTarget
  // into text.
  std::array<ComponentInfo_t, 28> rows{};
  size_t count = 0;
  for (const ComponentInfo_t& row : kFullTable) {
    if (row.name == "R8 system" || row.name == "R8_wd system") continue;
    // at() throws past 28 rows, which fails the constant evaluation, so the build breaks if more
    // than 28 rows survive the filter. Any rows left unfilled keep an empty name and zeros.
    rows.at(count) = row;
    // Both rows drop from 0x100000 to 0x70000; every other limit is copied unchanged.
    if (row.name == "stm32 code" || row.name == "gd32 code") rows.at(count).sizeLimit = 0x70000;
    ++count;
  }
  return rows;
}

constexpr std::array<ComponentInfo_t, 28> kMacTable = macTable();

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace

// constinit forces both spans to be set during static initialization, so other static initializers
// may read them without ordering concerns.
constinit const ComponentTable kComponentTable{kFullTable};
constinit const ComponentTable kMacComponentTable{kMacTable};

int FindComponent(std::string_view name, ComponentTable table) {
  for (size_t row = 0; row < table.size(); ++row) {
    // The match is exact and case-sensitive: "R8 Code" or "R8 code " gives -1. With duplicate
    // names, the first row wins.
    if (table[row].name == name) return static_cast<int>(row);
  }
  return -1;
}

int CheckComponent(std::string_view name, int64_t length, const Alert& alert, ComponentTable table) {
  const int row = FindComponent(name, table);
  if (row < 0) {
    // An empty alert is skipped, since calling an empty std::function throws.
    if (alert) alert(std::string(kTargetNotFoundText));
    return -1;
  }
  // The 32-bit limit is widened to 64 bits before comparing. For "stm32F030 code" (0xD800 =
  // 55296), a length of 55297 returns -2.
  if (table[static_cast<size_t>(row)].sizeLimit < length) {
    if (alert) alert(std::string(kSizeExceedsLimitText));
    return -2;
  }
  return 0;
}

ResolvedTarget ResolveTarget(std::string_view name, ComponentTable table) {
  ResolvedTarget target;
  const int row = FindComponent(name, table);
  // An unknown name keeps the default fields: not resolved, address 0, target 0.
  if (row < 0) return target;
  target.resolved = true;
  target.flashAddress = table[static_cast<size_t>(row)].flashAddress;
  // Later rules win: "R8_s" names are second-board parts whatever else they hold.
  if (contains(name, "stm32 code")) target.targetId = kTargetStm32Sub;
  // "stm32 code" is not a substring of "stm32F030 code", so the keyboard rows fall through to the
  // later checks.
  if (contains(name, "gd32 code")) target.targetId = kTargetGd32Sub;
  if (contains(name, "stm32F030")) target.targetId = kTargetStm32F030Keys;
  if (contains(name, "gd32F330")) target.targetId = kTargetGd32F330Keys;
  // "R8_s code" ends up as 3. "R8_wd patch", "R8 voice" and "Z-R8 bootloader" match no rule and
  // stay at 0, the main board.
  if (contains(name, "R8_s")) target.targetId = kTargetSecondMainBoard;
  return target;
}

std::string_view TargetChipName(int targetId) {
  // Ids outside 0..5 give "unknown".
  switch (targetId) {
    case kTargetMainBoard:
      return "main board";
    case kTargetStm32Sub:
      return "sub-board controller (STM32)";
    case kTargetStm32F030Keys:
      return "keyboard controller (STM32F030)";
    case kTargetSecondMainBoard:
      return "Grande second main board";
    case kTargetGd32Sub:
      return "sub-board controller (GD32)";
    case kTargetGd32F330Keys:
      return "keyboard controller (GD32F330)";
    default:
      return "unknown";
  }
}

}  // namespace corvantide

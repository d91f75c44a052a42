// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/ComponentTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "package/Edition.h"

namespace corvantide {
namespace {

// One component name with the flash address and target id it must resolve to.
struct TargetCase {
  const char* name;
  uint32_t flashAddress;
  int targetId;
};

void PrintTo(const TargetCase& c, std::ostream* os) {
  *os << c.name;
}

class Targets : public ::testing::TestWithParam<TargetCase> {};

// Each name must resolve to the same address and id in both the full table and the macOS table.
TEST_P(Targets, ResolveFromTheTableAndTheName) {
  const TargetCase& c = GetParam();
  for (const ComponentTable table : {kComponentTable, kMacComponentTable}) {
    const ResolvedTarget target = ResolveTarget(c.name, table);
    EXPECT_TRUE(target.resolved);
    EXPECT_EQ(target.flashAddress, c.flashAddress);
    EXPECT_EQ(target.targetId, c.targetId);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Components, Targets,
    ::testing::Values(TargetCase{"R8 code", 0x40020000, 0}, TargetCase{"stm32 code", 0x08010000, 1},
                      TargetCase{"stm32F030 code", 0x08002800, 2},
                      TargetCase{"Z-R8_s bootloader", 0x40000000, 3}, TargetCase{"R8_s voice", 0x40200000, 3},
                      TargetCase{"gd32 code", 0x08010000, 4}, TargetCase{"gd32F330 code", 0x08002800, 5},
                      TargetCase{"R8_gr upper patch", 0x477C0000, 0}));

// Matching is exact: other case, an empty name or a trailing space all fail, with address 0 and id
// 0. "R8_wd system" resolves only through the default table, not the macOS one.
TEST(ResolveTarget, UnknownNameIsNotResolved) {
  for (const char* name : {"R8 Code", "", "R8 code "}) {
    const ResolvedTarget target = ResolveTarget(name);
    EXPECT_FALSE(target.resolved) << name;
    EXPECT_EQ(target.flashAddress, 0u);
    EXPECT_EQ(target.targetId, 0);
  }
  EXPECT_FALSE(ResolveTarget("R8_wd system", kMacComponentTable).resolved);
  EXPECT_TRUE(ResolveTarget("R8_wd system").resolved);
}

// The indices pin the row order: the first row, two system rows and the last row.
TEST(ComponentTables, FullTableHasThirtyRowsInOrder) {
  ASSERT_EQ(kComponentTable.size(), 30u);
  EXPECT_EQ(FindComponent("R8 code"), 0);
  EXPECT_EQ(FindComponent("R8 system"), 6);
  EXPECT_EQ(FindComponent("R8_wd system"), 24);
  EXPECT_EQ(FindComponent("R8_gr upper patch"), 29);
}

// The expected macOS table is built from the full table by dropping the two system rows and
// capping both sub-board code rows at 0x70000. It is then compared row by row, in order, on name,
// address and limit.
TEST(ComponentTables, MacTableIsTheFullTableLessTheSystemRowsWithSmallerSubBoardLimit) {
  std::vector<ComponentInfo_t> expected;
  for (const ComponentInfo_t& row : kComponentTable) {
    if (row.name == "R8 system" || row.name == "R8_wd system") continue;
    ComponentInfo_t copy = row;
    if (row.name == "stm32 code" || row.name == "gd32 code") copy.sizeLimit = 0x70000;
    expected.push_back(copy);
  }
  ASSERT_EQ(kMacComponentTable.size(), 28u);
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(kMacComponentTable[i].name, expected[i].name) << i;
    EXPECT_EQ(kMacComponentTable[i].flashAddress, expected[i].flashAddress) << i;
    EXPECT_EQ(kMacComponentTable[i].sizeLimit, expected[i].sizeLimit) << i;
  }
}

// The limit is inclusive: 0xD800 passes with 0, and 0xD801 gives -2 with the size message. A name
// in other case gives -1 with the not-found message. An empty alert still returns -1 and shows
// nothing.
TEST(CheckComponent, LimitIsInclusiveAndMessagesAreExact) {
  std::vector<std::string> shown;
  const Alert alert = [&](const std::string& text) { shown.push_back(text); };
  EXPECT_EQ(CheckComponent("stm32F030 code", 0xD800, alert), 0);
  EXPECT_EQ(CheckComponent("stm32F030 code", 0xD801, alert), -2);
  EXPECT_EQ(CheckComponent("STM32F030 code", 1, alert), -1);
  EXPECT_EQ(shown, (std::vector<std::string>{"File size exceeds limit.", "Specified target not found."}));
  EXPECT_EQ(CheckComponent("nothing", 1, {}), -1);  // an empty alert shows nothing
}

// One file path and the edition its name must give.
struct FileNameCase {
  const char* path;
  int edition;
};

void PrintTo(const FileNameCase& c, std::ostream* os) {
  *os << "\"" << c.path << "\"";
}

class FileNames : public ::testing::TestWithParam<FileNameCase> {};

// Only the file-name part counts: "/FS/update.dat" gives 0, while "C:\\FS\\CP.dat" gives 2, so a
// backslash also separates directories. Lowercase "fs.dat" gives 0. "CP_and_FS.dat", which holds
// both codes, gives 1.
TEST_P(FileNames, GiveAnEditionFromTheFileNamePart) {
  EXPECT_EQ(EditionFromFileName(GetParam().path), GetParam().edition);
}

INSTANTIATE_TEST_SUITE_P(Editions, FileNames,
                         ::testing::Values(FileNameCase{"/fw/R8_FS_1.502.dat", 1},
                                           FileNameCase{"CP update.dat", 2}, FileNameCase{"CP_and_FS.dat", 1},
                                           FileNameCase{"/FS/update.dat", 0},
                                           FileNameCase{"C:\\FS\\CP.dat", 2}, FileNameCase{"fs.dat", 0},
                                           FileNameCase{"GR.dat", 0}, FileNameCase{"", 0}));

// Model codes round-trip for editions 1 to 4. Editions 0 and 5 give an empty code, and an unknown
// code gives edition 0.
TEST(Editions, ModelCodesRoundTrip) {
  for (int edition = 1; edition <= 4; ++edition) EXPECT_EQ(EditionFromModelCode(ModelCode(edition)), edition);
  EXPECT_EQ(ModelCode(0), "");
  EXPECT_EQ(ModelCode(5), "");
  EXPECT_EQ(EditionFromModelCode("none"), 0);
}

}  // namespace
}  // namespace corvantide

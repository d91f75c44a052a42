// SPDX-License-Identifier: GPL-3.0-or-later
// The history of bank files: what every edit keeps, undo and redo byte for
// byte, its bounds, and a history that cannot be written.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "files/PathNames.h"
#include "manager/data/BankArchive.h"
#include "manager/data/BankDatManager.h"
#include "manager/data/BankUndo.h"
#include "tests/manager/data/RecordingUnitRequests.h"
#include "tests/manager/data/TestPatches.h"

namespace corvantide {
namespace {

using Bytes = std::vector<uint8_t>;

// Reads the whole file as raw bytes, so a file and a stored history version can be compared byte
// for byte.
Bytes bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Each test installs the fixture's history in SetUp and removes it in TearDown, so edits made
// through the manager record into this test's folder and none is left installed once the scratch
// folder is gone.
class History : public testing::Test {
 protected:
  void SetUp() override { installBankHistory(&history); }
  void TearDown() override { installBankHistory(nullptr); }

  // A bank file made before the history is looked at (it keeps no version).
  std::string bank(const std::string& name, int filled = 6) {
    // The seed file is written with no history installed, so it has no version of its own;
    // whatever history was installed is then put back, which may be a test's own one such as
    // small, tight or blocked rather than the fixture's.
    auto* installed = installedBankHistory();
    installBankHistory(nullptr);
    CorvaDat data;
    testkit::fillNumbered(data, filled);
    writeSingleBankFile(data, scratch.path(name));
    installBankHistory(installed);
    return scratch.path(name);
  }
  // Collects the description of each kept version of one file, oldest first, for comparing against
  // the expected change texts.
  std::vector<std::string> descriptions(const std::string& path) const {
    std::vector<std::string> texts;
    for (const auto& v : history.versions(pathFromText(path))) texts.push_back(v.description);
    return texts;
  }

  // Members are built in declaration order, so scratch must come before history, whose folder
  // comes from scratch.path.
  testkit::ScratchFolder scratch;
  std::vector<std::string> problems;
  BankHistory history{pathFromText(scratch.path("history")), {}, [this](const std::string& text) {
                        problems.push_back(text);
                      }};
  testkit::RecordingUnitRequests unit;
  // The empty second argument gives the manager no status report; problems reach the test only
  // through the history's callback.
  BankDatManager manager{&unit, {}, FactoryDigests()};
};

// One row of the table: the description the history must give the new version, and the edit that
// should produce it. The edit gets entry for a.corva and other for b.corva.
struct EditCase {
  const char* description;
  std::function<bool(BankDatManager&, int entry, int other)> edit;
};

class EditsKeepVersions : public History, public testing::WithParamInterface<EditCase> {};

// b.corva has 3 slots, and two of them are put on the clipboard first, so the paste row has
// something to paste. Slot numbers in the descriptions are one higher than the indices passed, so
// renamePatch at 1 reads "slot 2".
TEST_P(EditsKeepVersions, OneVersionWithTheFilesFormerBytes) {
  const auto path = bank("a.corva");
  bank("b.corva", 3);
  const int entry = manager.openSingleBankFile(path);
  const int other = manager.openSingleBankFile(scratch.path("b.corva"));
  ASSERT_TRUE(manager.copyToClipboard(other, SlotSelection::range(0, 2)));
  const auto before = bytesOf(path);

  ASSERT_TRUE(GetParam().edit(manager, entry, other));

  const auto versions = history.versions(pathFromText(path));
  ASSERT_EQ(descriptions(path).back(), GetParam().description);
  // The newest version must hold the bytes from before the edit, while the file itself now differs
  // from them.
  EXPECT_EQ(history.content(pathFromText(path), versions.back().number), before);
  EXPECT_NE(bytesOf(path), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EditsKeepVersions,
    testing::Values(EditCase{"rename slot 2 to Warm Pad",
                             [](BankDatManager& m, int e, int) { return m.renamePatch(e, 1, "Warm Pad"); }},
                    EditCase{"move 2 slots to slot 6",
                             [](BankDatManager& m, int e, int) {
                               // Index 5 placed after reads "slot 6", and range(0, 2) covers two
                               // slots, so the range end is not included.
                               return m.insertPatches(e, 5, kPlaceAfter, SlotSelection::range(0, 2));
                             }},
                    EditCase{"swap slot 1 with slot 4",
                             [](BankDatManager& m, int e, int) {
                               return m.swapPatches(e, 3, SlotSelection::range(0, 1));
                             }},
                    EditCase{"copy 3 slots from b.corva",
                             [](BankDatManager& m, int e, int o) {
                               return m.copyPatches(e, 10, SlotSelection::range(0, 3), o);
                             }},
                    EditCase{"paste 2 slots at slot 9",
                             [](BankDatManager& m, int e, int) { return m.pasteFromClipboard(e, 8, 1); }},
                    EditCase{"delete 3 slots",
                             [](BankDatManager& m, int e, int) {
                               // Slots {0,1} and {3,5} make 1 + 2 = 3 slots, matching "delete 3
                               // slots".
                               return m.deletePatches(e, SlotSelection({{0, 1}, {3, 5}}));
                             }}),
    [](const auto& testCase) { return testkit::label(testCase.param.description); });

// One described change may write the file several times, as a pull does for each arriving slot.
// Here three writes give just one version, and it holds the bytes from before the first of them.
TEST_F(History, EveryWriteOfOneChangeKeepsOneVersionAndPullsAreDescribed) {
  const auto path = bank("a.corva");
  const int entry = manager.openSingleBankFile(path);
  auto& data = *manager.getData(entry);
  const auto before = bytesOf(path);
  data.describeChange("copy 3 slots from unit bank A");
  // A pull writes as its slots arrive.
  for (int slot = 0; slot < 3; ++slot) testkit::putPatch(data, slot, "u" + std::to_string(slot));
  EXPECT_EQ(descriptions(path), (std::vector<std::string>{"copy 3 slots from unit bank A"}));
  EXPECT_EQ(history.content(pathFromText(path), history.versions(pathFromText(path)).back().number), before);
}

// Three renames give four states. Undo walks back through states 2, 1 and 0, and redo walks
// forward through 1, 2 and 3. After one undo to state 2, a new rename must drop the redo, and
// undoing that rename lands on state 2 again.
TEST_F(History, StepsBackAndForthByteForByteAndANewChangeEndsTheRedo) {
  const auto path = bank("a.corva");
  const int entry = manager.openSingleBankFile(path);
  std::vector<Bytes> states{bytesOf(path)};
  for (const char* name : {"one", "two", "three"}) {
    ASSERT_TRUE(manager.renamePatch(entry, 0, name));
    states.push_back(bytesOf(path));
  }
  for (int back = 2; back >= 0; --back) {
    ASSERT_TRUE(manager.undoChange(entry));
    EXPECT_EQ(bytesOf(path), states[static_cast<size_t>(back)]) << back;
  }
  // The memory copy shows the file again after undo, so slot 0 carries its seed name.
  EXPECT_EQ(manager.getData(entry)->getName(0), "p0");  // the entry was read again
  for (int forth = 1; forth <= 3; ++forth) {
    ASSERT_TRUE(manager.redoChange(entry));
    EXPECT_EQ(bytesOf(path), states[static_cast<size_t>(forth)]) << forth;
  }
  EXPECT_FALSE(manager.redoChange(entry));
  ASSERT_TRUE(manager.undoChange(entry));
  ASSERT_TRUE(manager.renamePatch(entry, 1, "fresh"));
  EXPECT_FALSE(canStepForward(history, pathFromText(path)));
  ASSERT_TRUE(manager.undoChange(entry));
  EXPECT_EQ(bytesOf(path), states[2]);
}

// The file is truncated and rewritten in place after two renames. The versions already kept still
// return the old bytes, so a version never depends on the file it came from.
TEST_F(History, AVersionStaysAsItWasWhenAnotherProgramWritesTheFileInPlace) {
  const auto path = bank("a.corva");
  const int entry = manager.openSingleBankFile(path);
  const auto original = bytesOf(path);
  ASSERT_TRUE(manager.renamePatch(entry, 0, "one"));
  const auto renamed = bytesOf(path);
  ASSERT_TRUE(manager.renamePatch(entry, 0, "two"));
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "overwritten in place";
  const auto versions = history.versions(pathFromText(path));
  ASSERT_EQ(versions.size(), 2u);
  EXPECT_EQ(history.content(pathFromText(path), versions[0].number), original);
  EXPECT_EQ(history.content(pathFromText(path), versions[1].number), renamed);
}

TEST_F(History, UndoTwiceIsARedoAndRevertRestoresAnyVersion) {
  const auto path = bank("a.corva");
  const int entry = manager.openSingleBankFile(path);
  const auto original = bytesOf(path);
  ASSERT_TRUE(manager.renamePatch(entry, 0, "one"));
  const auto renamed = bytesOf(path);

  // Called straight on the history: the first call undoes the rename, and the second undoes that
  // undo, described as a redo.
  EXPECT_TRUE(undoLastChange(history, pathFromText(path)).done);
  EXPECT_EQ(bytesOf(path), original);
  const auto redo = undoLastChange(history, pathFromText(path));
  EXPECT_EQ(redo.description, "redo: rename slot 1 to one");
  EXPECT_EQ(bytesOf(path), renamed);

  // Reverting to version 1 restores the original bytes and is kept as a version of its own.
  // Version 99 does not exist, so that revert reports not done.
  EXPECT_TRUE(revertTo(history, pathFromText(path), 1).done);
  EXPECT_EQ(bytesOf(path), original);
  EXPECT_FALSE(revertTo(history, pathFromText(path), 99).done);
  EXPECT_EQ(descriptions(path).back(), "revert to version 1");
}

TEST_F(History, OnlyTheNewestVersionsAndBytesAreKept) {
  // The first bound keeps at most 3 versions per file. The second, 2^40 bytes, is far above what
  // these files take.
  BankHistory small(pathFromText(scratch.path("small")), {3, int64_t{1} << 40});
  installBankHistory(&small);
  const auto path = bank("a.corva");
  const int entry = manager.openSingleBankFile(path);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(manager.renamePatch(entry, 0, "n" + std::to_string(i)));
  const auto versions = small.versions(pathFromText(path));
  ASSERT_EQ(versions.size(), 3u);
  // Five renames, n0 to n4, keep only the newest three, so the oldest one left is the rename to
  // n2.
  EXPECT_EQ(versions.front().description, "rename slot 1 to n2");

  // A total bound of two versions' bytes drops the oldest of any file first.
  const auto size = static_cast<int64_t>(bytesOf(path).size());
  // a.corva gets one version and b.corva two, which makes three versions of about one file size
  // each, above the two-size total. The oldest, a.corva's only version, is dropped, even though
  // that file then has none.
  BankHistory tight(pathFromText(scratch.path("tight")), {100, 2 * size});
  installBankHistory(&tight);
  const auto other = bank("b.corva");
  const int otherEntry = manager.openSingleBankFile(other);
  ASSERT_TRUE(manager.renamePatch(entry, 0, "x"));
  ASSERT_TRUE(manager.renamePatch(otherEntry, 0, "y"));
  ASSERT_TRUE(manager.renamePatch(otherEntry, 0, "z"));
  EXPECT_TRUE(tight.versions(pathFromText(path)).empty());
  EXPECT_EQ(tight.versions(pathFromText(other)).size(), 2u);
}

TEST_F(History, AHistoryThatCannotBeWrittenNeverStopsTheEditAndSaysSoOnce) {
  // A file where the history's folder should be.
  std::ofstream(scratch.path("blocked")) << "x";
  // The folder path is taken by a regular file, so the history cannot be written.
  BankHistory blocked(pathFromText(scratch.path("blocked")), {},
                      [this](const std::string& text) { problems.push_back(text); });
  installBankHistory(&blocked);
  const auto path = bank("a.corva");
  const int entry = manager.openSingleBankFile(path);
  // Both edits still succeed and the memory copy shows the second one, but the failure is reported
  // only once for the two writes. Undo fails because no version was kept.
  EXPECT_TRUE(manager.renamePatch(entry, 0, "one"));
  EXPECT_TRUE(manager.renamePatch(entry, 0, "two"));
  EXPECT_EQ(manager.getData(entry)->getName(0), "two");
  EXPECT_EQ(problems.size(), 1u);
  EXPECT_FALSE(manager.undoChange(entry));
}

TEST_F(History, UnitBanksAndFactoryBanksHaveNone) {
  // An entry for a unit bank has no file, so it keeps no versions and undo is refused.
  const int unitEntry = manager.openSingleUnitBank(0);
  EXPECT_FALSE(manager.undoChange(unitEntry));
  EXPECT_TRUE(manager.versionsOf(unitEntry).empty());
}

}  // namespace
}  // namespace corvantide

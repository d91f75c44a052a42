// SPDX-License-Identifier: GPL-3.0-or-later
// backup and restore of corvantide-manager-cli, run in-process against the
// simulated instrument; its state folder shows what the unit holds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <unistd.h>

#include <algorithm>

#include "sim/midi/MidiUnit.h"
#ifndef _WIN32
#include "tests/support/FullDisk.h"
#endif
#include "tests/support/ManagerCliTest.h"

namespace corvantide::testkit {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The simulated unit keeps its state in the scratch folder "unit", so each run starts from what
// the previous run left there.
class BackupCommands : public ManagerCliTest {
 protected:
  // For example, "GR" gives "GR:state=<scratch>/unit".
  std::string unitOptions(const char* edition) const {
    return std::string(edition) + ":state=" + path("unit");
  }
  // EXPECT rather than ASSERT, so a failed load marks the test but still returns a unit to
  // compare.
  sim::MidiUnit loadUnit(sim::UnitEdition edition) const {
    sim::MidiUnit unit(edition, 1502);
    EXPECT_TRUE(unit.load(path("unit")));
    return unit;
  }
};

// Given a path without an extension, the backup of a Grande is written to unit.corvagrdbackup.
TEST_F(BackupCommands, BackUpAGrandeChangeItAndRestoreIt) {
  const auto backedUp = run({"backup", path("unit"), "--virtual", unitOptions("GR")});
  ASSERT_EQ(backedUp.exit, 0) << backedUp.err;
  EXPECT_THAT(backedUp.err, HasSubstr("backed up: 8 banks, 5 multi banks, 16 favourites, 4 tuning tables"));
  EXPECT_TRUE(juce::File(path("unit.corvagrdbackup")).existsAsFile()) << "the Grande's extension is added";
  // Loaded right after the backup, so this holds exactly what the backup file saved.
  auto before = loadUnit(sim::UnitEdition::Grande);

  auto changed = loadUnit(sim::UnitEdition::Grande);
  // One byte is flipped in each memory area and the favourites are replaced. The changes are then
  // saved to the state folder so the restore run sees a changed unit.
  changed.memory().patches[4][9][30] ^= 0xFF;
  changed.memory().multis[2][100][30] ^= 0xFF;
  changed.memory().favourites = {7};
  changed.memory().tunings[1][0] ^= 0xFF;
  ASSERT_TRUE(changed.save(path("unit")));

  const auto restored =
      run({"restore", path("unit.corvagrdbackup"), "--yes", "--virtual", unitOptions("GR")});
  ASSERT_EQ(restored.exit, 0) << restored.err;
  auto after = loadUnit(sim::UnitEdition::Grande);
  auto& a = after.memory();
  auto& b = before.memory();
  EXPECT_EQ(a.patches, b.patches);
  EXPECT_EQ(a.multis, b.multis);
  EXPECT_EQ(a.favourites, b.favourites);
  EXPECT_EQ(a.tunings, b.tunings);
  // Flash is compared too: the restore must also store the single banks in flash, not only set the
  // memory.
  EXPECT_EQ(after.flash().patches, before.flash().patches);
}

// Each case makes the simulated unit stop answering at one point (mute=) and checks that the
// message lists exactly which banks reached flash.
TEST_F(BackupCommands, ARestoreThatFailsLateSaysWhichBanksTheUnitStored) {
  ASSERT_EQ(run({"backup", path("unit"), "--virtual", unitOptions("GR")}).exit, 0);
  const auto backup = loadUnit(sim::UnitEdition::Grande);
  ASSERT_EQ(run({"pull", "A", path("a.corva"), "--virtual", unitOptions("GR")}).exit, 0);
  ASSERT_EQ(run({"pull", "M1", path("m1.corvamulti"), "--virtual", unitOptions("GR")}).exit, 0);
  struct Case {
    const char* neverAnswered;
    const char* said;
    bool multisStored;
  };
  // With the first case the unit stops after the multi banks are stored; with the second, after
  // only A-H.
  const Case cases[] = {
      {"38",
       "restored and stored in flash: A, B, C, D, E, F, G, H, M1, M2, M3, M4, M5; not stored in flash (the "
       "unit "
       "keeps what it had stored): the favourites and tuning tables",
       true},
      {"34",
       "restored and stored in flash: A, B, C, D, E, F, G, H; not stored in flash (the unit keeps what it "
       "had "
       "stored): M1, M2, M3, M4, M5, the favourites and tuning tables",
       false},
  };
  // Each round first pushes into C and M2, so flash differs from the backup there. A restore that
  // stored those banks is then visible.
  for (const auto& c : cases) {
    // Another bank pushed into C and another multi bank into M2: the unit's
    // flash differs from the backup there.
    ASSERT_EQ(run({"push", path("a.corva"), "C", "--virtual", unitOptions("GR")}).exit, 0);
    ASSERT_EQ(run({"push", path("m1.corvamulti"), "M2", "--virtual", unitOptions("GR")}).exit, 0);
    // Without this difference the later comparisons could pass without the restore storing
    // anything.
    ASSERT_NE(loadUnit(sim::UnitEdition::Grande).flash().patches, backup.flash().patches);
    const auto restored = run({"restore", path("unit.corvagrdbackup"), "--yes", "--virtual",
                               unitOptions("GR") + ",mute=" + c.neverAnswered});
    EXPECT_EQ(restored.exit, 1);
    EXPECT_THAT(restored.err, HasSubstr(c.said)) << restored.err;
    const auto after = loadUnit(sim::UnitEdition::Grande);
    // Banks A-H are single banks; the rest of the patch banks hold the multis' parts.
    const auto& stored = after.flash().patches;
    const auto& backedUp = backup.flash().patches;
    // The first eight patch banks are A-H, which both cases stored.
    EXPECT_TRUE(std::equal(stored.begin(), stored.begin() + 8, backedUp.begin())) << c.neverAnswered;
    // The multis, and the patch banks that hold their parts, match the backup only when the multi
    // banks were stored.
    EXPECT_EQ(after.flash().multis == backup.flash().multis, c.multisStored) << c.neverAnswered;
    EXPECT_EQ(stored == backedUp, c.multisStored) << c.neverAnswered;
  }
}

// A Grande takes only .corvagrdbackup files and a Fullsize only .corvabackup. Both refusals come
// before anything is written.
TEST_F(BackupCommands, AFileOfTheWrongKindIsRefused) {
  juce::File(path("full.corvabackup")).replaceWithText("x");
  const auto restored = run({"restore", path("full.corvabackup"), "--yes", "--virtual", "GR"});
  EXPECT_EQ(restored.exit, 1);
  EXPECT_THAT(restored.err, HasSubstr("this unit (edition 3) takes .corvagrdbackup files"));
  const auto backedUp = run({"backup", path("grande.corvagrdbackup"), "--virtual", "FS"});
  EXPECT_EQ(backedUp.exit, 1);
  EXPECT_THAT(backedUp.err, HasSubstr("takes .corvabackup files"));
  EXPECT_FALSE(juce::File(path("grande.corvagrdbackup")).exists());
}

// A backup that could not be written is no backup: it used to print
// "backed up" and exit 0 with no file, or with the older one.
TEST_F(BackupCommands, ABackupThatCannotBeWrittenFails) {
  // A missing folder makes the backup fail with the system's reason.
  const auto missing = run({"backup", path("missing/unit.corvabackup"), "--virtual", "FS"});
  EXPECT_EQ(missing.exit, 1);
  EXPECT_THAT(missing.err,
              HasSubstr("cannot write " + path("missing/unit.corvabackup") + ": No such file or directory"));

#ifndef _WIN32  // a full disk is made with a file size limit
  juce::File(path("older.corvabackup")).replaceWithText("an older backup");
  Outcome full;
  {
    // FullDisk limits file size to 1000 bytes, so writing the backup fails partway.
    FullDisk disk(1000);
    full = run({"backup", path("older.corvabackup"), "--virtual", "FS"});
  }
  EXPECT_EQ(full.exit, 1);
  EXPECT_THAT(full.err,
              HasSubstr("backup failed: cannot write " + path("older.corvabackup") + ": File too large"));
  // No success line is printed after a failed write.
  EXPECT_THAT(full.err, Not(HasSubstr("backed up:")));
  // The previous backup keeps its text, so a failed write does not destroy it.
  EXPECT_EQ(juce::File(path("older.corvabackup")).loadFileAsString(), "an older backup");
#endif
}

// Skipped on a terminal because the question would wait for an answer. Without a terminal and
// without --yes, restore refuses.
TEST_F(BackupCommands, RestoreAsksFirstAndRefusesWithoutATerminal) {
  if (isatty(STDIN_FILENO))
    GTEST_SKIP() << "standard input is a terminal: the question would wait for an answer";
  ASSERT_EQ(run({"backup", path("unit.corvabackup"), "--virtual", unitOptions("FS")}).exit, 0);
  const auto restored = run({"restore", path("unit.corvabackup"), "--virtual", unitOptions("FS")});
  EXPECT_EQ(restored.exit, 1);
  EXPECT_THAT(restored.err, HasSubstr("add --yes"));
}

}  // namespace
}  // namespace corvantide::testkit

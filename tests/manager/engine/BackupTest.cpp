// SPDX-License-Identifier: GPL-3.0-or-later
// Backup and restore against the simulated instrument.
#include <chrono>
#include <mutex>
#include <regex>
#include <thread>

#include "manager/data/BankArchive.h"
#include "manager/engine/BackupImage.h"
#include "manager/engine/BackupRestore.h"
#include "manager/engine/BackupWriter.h"
#include "tests/manager/engine/UnitFixture.h"

namespace corvantide {
namespace {

using sim::UnitEdition;
using Lines = std::vector<std::string>;

// Answers each question with `path` and `answer`: at once, or, when `later`
// is set, when the test runs the answer it keeps.
class FakeDialogs : public BackupDialogs {
 public:
  // Each question records what was asked and replies through reply, so tests can check titles and
  // masks afterwards.
  void chooseNewBackup(const BackupFileChoice& choice, PathChosen chosen) override {
    choices.push_back(choice);
    reply([this, chosen] { chosen(path); });
  }
  void chooseExistingBackup(const BackupFileChoice& choice, PathChosen chosen) override {
    choices.push_back(choice);
    reply([this, chosen] { chosen(path); });
  }
  void confirm(const BackupWarning& warning, Confirmed confirmed) override {
    // Each warning is kept as a single line: title, message, then the two button texts joined by
    // '/'. WholeUnit compares that line as a whole.
    warnings.push_back(warning.title + " " + warning.message + " " + warning.yes + "/" + warning.no);
    reply([this, confirmed] { confirmed(answer); });
  }
  // With later set, only the newest answer is kept, replacing any that has not run yet; answerKept
  // needs a kept answer, runs it once and leaves kept empty.
  void reply(std::function<void()> answerNow) {
    if (later)
      kept = std::move(answerNow);
    else
      answerNow();
  }
  // Runs the answer kept last.
  void answerKept() { std::exchange(kept, {})(); }

  // The path given to every file dialog; tests set it before each command.
  std::string path;
  // The answer to every warning; false makes a restore stop at its warning.
  bool answer = true;
  bool later = false;
  std::function<void()> kept;
  std::vector<BackupFileChoice> choices;
  std::vector<juce::String> warnings;
};

// Every entry name of an archive, in order.
Lines entryNames(const std::string& path) {
  // Reads the archive on disk and returns its entry names in stored order, with folders carrying
  // their trailing slash.
  juce::ZipFile archive{juce::File(path)};
  Lines names;
  for (int i = 0; i < archive.getNumEntries(); ++i)
    names.push_back(archive.getEntry(i)->filename.toStdString());
  return names;
}

bool hasEntry(const Lines& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Changes every bank, multi, favourite and table the unit has.
void changeEverything(sim::UnitMemory& m) {
  // Flipping the byte at offset 40 changes each record that is long enough without changing its
  // length, so only a restore that rewrites every byte makes the memory match again.
  for (auto& bank : m.patches)
    for (auto& patch : bank)
      if (patch.size() > 40) patch[40] ^= 0xFF;
  for (auto& bank : m.multis)
    for (auto& multi : bank)
      if (multi.size() > 40) multi[40] ^= 0xFF;
  m.favourites = {1, 2, 3};
  for (auto& table : m.tunings)
    if (!table.empty()) table[0] ^= 0xFF;
}

class Backups : public testkit::UnitFixture {
 protected:
  void connect(UnitEdition edition, const std::set<int>& mute = {}) {
    auto options = testkit::unitOptions(edition);
    options.unitFaults.mute = mute;
    UnitFixture::connect(options);
    EngineCallbacks callbacks;
    // Each stored tuning table writes the backup file, so the file on disk follows the backup as
    // its last tables arrive.
    callbacks.tuningStored = [this] { image.writeBackupFile(); };
    engine.setCallbacks(callbacks);
  }
  void change(const std::function<void(sim::UnitMemory&)>& edit) {
    // The edit runs inside withUnit, so it changes the simulated unit's live memory.
    unit->withUnit([&](sim::MidiUnit& u) { edit(u.memory()); });
  }
  // The commands with dialogs that answer at once: whether they started.
  bool backUp(int edition) {
    // started is set before backupUnit returns only because these dialogs answer at once; with
    // later set, the callback would not have run yet.
    bool started = false;
    backup.backupUnit(edition, [&](bool s) { started = s; });
    return started;
  }
  bool restore(int edition) {
    bool started = false;
    backup.restoreUnit(edition, [&](bool s) { started = s; });
    return started;
  }

  BackupImage image;
  FakeDialogs dialogs;
  bool connected = true;
  // Built after image, dialogs and connected, which it refers to. The environment supplies the
  // connection check, a sink that collects status lines into status, and folder.
  BackupRestore backup{
      engine,
      image,
      dialogs,
      {[this] { return connected; }, [this](const juce::String& t) { status.add(t); }, folder}};
};

class WholeUnit : public Backups, public ::testing::WithParamInterface<UnitEdition> {};

// A whole round trip: back up, spoil every record, restore, then compare each byte with the first
// reading.
TEST_P(WholeUnit, BackUpChangeRestoreGivesBackEveryByte) {
  const bool grande = GetParam() == UnitEdition::Grande;
  const int edition = static_cast<int>(GetParam());
  connect(GetParam());
  const auto before = memory();
  // The file extension depends on the edition, and the dialog's mask below is checked against it.
  dialogs.path = path(grande ? "unit.corvagrdbackup" : "unit.corvabackup");
  ASSERT_TRUE(backUp(edition));
  run();
  EXPECT_EQ(dialogs.choices.back().mask, grande ? "*.corvagrdbackup" : "*.corvabackup");
  EXPECT_EQ(dialogs.choices.back().title, "Backup Unit");

  const auto names = entryNames(dialogs.path);
  // Entries start with "A/" and end with "timestamp"; "M5/" is present only for the Grande.
  EXPECT_EQ(names.front(), "A/");
  EXPECT_TRUE(hasEntry(names, "H/list.xml"));
  EXPECT_EQ(hasEntry(names, "M5/"), grande);
  EXPECT_TRUE(hasEntry(names, "corvantide.corvafav"));
  EXPECT_TRUE(hasEntry(names, "microtuning/03"));
  EXPECT_FALSE(hasEntry(names, "microtuning/04")) << "empty tables are not written";
  EXPECT_EQ(names.back(), "timestamp");

  change(changeEverything);
  ASSERT_TRUE(restore(edition));
  EXPECT_EQ(dialogs.warnings.back(),
            "WARNING! This will replace ALL banks on the Corvantide, proceed? YES/NO");
  run();
  const auto after = memory();
  EXPECT_EQ(after.patches, before.patches);
  EXPECT_EQ(after.multis, before.multis);
  EXPECT_EQ(after.favourites, before.favourites);
  EXPECT_EQ(after.tunings, before.tunings);
  EXPECT_EQ(flash().patches, before.patches) << "restored banks are stored";
  EXPECT_EQ(flash().tunings, before.tunings);
  // Any status text counts as a failure and is shown joined by '|'.
  EXPECT_TRUE(status.isEmpty()) << status.joinIntoString("|");
}

INSTANTIATE_TEST_SUITE_P(Editions, WholeUnit, ::testing::Values(UnitEdition::Fullsize, UnitEdition::Grande),
                         [](const ::testing::TestParamInfo<UnitEdition>& p) {
                           // Each instance is named after its edition.
                           return p.param == UnitEdition::Grande ? "Grande" : "Fullsize";
                         });

TEST_F(Backups, TheTimestampIsIsoTextWithAZeroByte) {
  connect(UnitEdition::Fullsize);
  dialogs.path = path("unit.corvabackup");
  EXPECT_TRUE(backUp(1));
  run();
  juce::ZipFile archive{juce::File(dialogs.path)};
  std::unique_ptr<juce::InputStream> in(
      archive.createStreamForEntry(archive.getIndexOfFileName("timestamp")));
  ASSERT_NE(in, nullptr);
  juce::MemoryBlock stamp;
  in->readIntoMemoryBlock(stamp);
  // The entry is read whole, its final zero byte included; the regex checks the text before that
  // byte, with milliseconds and either Z or an offset.
  const std::string text(static_cast<const char*>(stamp.getData()), stamp.getSize());
  EXPECT_EQ(text.back(), '\0');
  EXPECT_TRUE(std::regex_match(text.substr(0, text.size() - 1),
                               std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(Z|[+-]\d\d:\d\d))")))
      << text;
}

TEST_F(Backups, AnIncompleteBankIsNeitherBackedUpNorRestored) {
  connect(UnitEdition::Fullsize);
  // Emptying slot 5 of bank index 2 leaves that bank incomplete. Its "C/" folder is left out of
  // the file, and after the restore its bytes on the unit stay as changed, while bank index 3 is
  // put back.
  change([](sim::UnitMemory& m) { m.patches[2][5].clear(); });
  dialogs.path = path("unit.corvabackup");
  EXPECT_TRUE(backUp(1));
  run();
  EXPECT_FALSE(hasEntry(entryNames(dialogs.path), "C/"));
  change(changeEverything);
  const auto changed = memory();
  EXPECT_TRUE(restore(1));
  run();
  EXPECT_EQ(memory().patches[2], changed.patches[2]);
  EXPECT_NE(memory().patches[3], changed.patches[3]);
}

// The one image of the program serves every backup and restore: each starts
// from what it reads, never from tables of an earlier one.
TEST_F(Backups, RestoringWithoutTuningTablesStillSendsFavouritesBurnAndLeave) {
  connect(UnitEdition::Fullsize);
  // Both files are written through the same image, the first without any table and the second with
  // them. Restoring the first must not send the tables the image held from the second.
  const auto tables = memory().tunings;
  change([](sim::UnitMemory& m) {
    for (auto& t : m.tunings) t.clear();
  });
  dialogs.path = path("without-tables.corvabackup");
  EXPECT_TRUE(backUp(1));
  run();
  change([&](sim::UnitMemory& m) { m.tunings = tables; });
  dialogs.path = path("with-tables.corvabackup");
  EXPECT_TRUE(backUp(1));
  run();

  dialogs.path = path("without-tables.corvabackup");
  EXPECT_TRUE(restore(1));
  // The pending list is read before run(), so it shows what the restore queued, not what the unit
  // answered.
  const auto requests = testkit::listText(engine.pendingList());
  EXPECT_EQ(Lines(requests.end() - 4, requests.end()), (Lines{"24", "30 n16", "20", "26"}));
  EXPECT_EQ(
      std::count_if(requests.begin(), requests.end(), [](const auto& r) { return r.starts_with("38"); }), 0);
}

TEST_F(Backups, NoChangesNothingAndNoUnitIsRefused) {
  connect(UnitEdition::Fullsize);
  // A refused warning stops the restore: it returns false and nothing is queued.
  dialogs.answer = false;
  dialogs.path = path("unit.corvabackup");
  EXPECT_FALSE(restore(1));
  EXPECT_TRUE(engine.idle());
  // Without a unit, both commands are refused before any dialog and each adds the not-connected
  // text; only the earlier restore asked for a file.
  connected = false;
  EXPECT_FALSE(backUp(1));
  EXPECT_FALSE(restore(1));
  EXPECT_EQ(status, juce::StringArray({kNotConnectedText, kNotConnectedText}));
  EXPECT_EQ(dialogs.choices.size(), 1u) << "no file is asked for without a unit";
  EXPECT_TRUE(engine.idle());
  // No backup ran, so the chosen path still names no file.
  EXPECT_FALSE(juce::File(dialogs.path).exists());
}

// A window's dialogs answer later: nothing is asked of the unit before the
// answers, and an answer that comes after the commands are gone is dropped.
TEST_F(Backups, TheCommandsGoOnWhenTheDialogsAnswer) {
  connect(UnitEdition::Fullsize);
  dialogs.path = path("unit.corvabackup");
  // From here on, answers are kept and run only when answerKept is called.
  dialogs.later = true;
  std::vector<bool> started;
  const auto record = [&](bool s) { started.push_back(s); };
  backup.backupUnit(1, record);
  EXPECT_TRUE(started.empty() && engine.idle()) << "nothing happens before the answer";
  // Running the kept path choice is what starts the backup and queues its requests.
  dialogs.answerKept();
  EXPECT_EQ(started, std::vector<bool>{true});
  EXPECT_FALSE(engine.idle());
  run();
  ASSERT_TRUE(juce::File(dialogs.path).existsAsFile());

  // The restore first asks for the file; its warning is asked only once that choice has been
  // answered.
  backup.restoreUnit(1, record);
  EXPECT_TRUE(dialogs.warnings.empty()) << "the warning follows the file";
  dialogs.answerKept();
  EXPECT_EQ(dialogs.warnings.size(), 1u);
  EXPECT_TRUE(engine.idle()) << "still waiting for the warning's answer";
  // Refusing the kept warning reports false and leaves the engine idle.
  dialogs.answer = false;
  dialogs.answerKept();
  EXPECT_EQ(started, (std::vector<bool>{true, false}));
  EXPECT_TRUE(engine.idle());

  // A second instance asks for a file and is destroyed before the answer comes; running that
  // answer afterwards reports nothing and queues nothing.
  auto closing = std::make_unique<BackupRestore>(engine, image, dialogs,
                                                 BackupRestore::Environment{[] { return true; }, {}, folder});
  closing->backupUnit(1, record);
  closing.reset();
  dialogs.answerKept();
  EXPECT_EQ(started.size(), 2u);
  EXPECT_TRUE(engine.idle());
}

// Only a file that holds the bank folders of a backup is one: anything else
// would only clear the unit's favourites.
TEST_F(Backups, AFileThatIsNoBackupIsNotRestored) {
  connect(UnitEdition::Fullsize);
  CorvaDat bank;
  // A single bank with one 100-byte patch in slot 0, packed below as a bank file.
  bank.fillSlot(0, testkit::namedPatch("P").data(), 100);
  juce::ZipFile::Builder bankFile;
  addSingleBankEntries(bankFile, bank);
  juce::ZipFile::Builder onlyAStamp;
  addArchiveEntry(onlyAStamp, "timestamp", "2024", 5);
  // Four files that are no backup: plain text, an archive of one single bank, an archive with only
  // a timestamp, and an empty archive. Each must be refused with kNotABackupText and send nothing.
  const std::vector<juce::MemoryBlock> notBackups = {juce::MemoryBlock("not an archive", 14),
                                                     serialiseArchive(bankFile), serialiseArchive(onlyAStamp),
                                                     serialiseArchive(juce::ZipFile::Builder())};
  for (size_t i = 0; i < notBackups.size(); ++i) {
    dialogs.path = path("other" + std::to_string(i) + ".corvabackup");
    juce::File(dialogs.path).replaceWithData(notBackups[i].getData(), notBackups[i].getSize());
    EXPECT_FALSE(restore(1)) << i;
    EXPECT_TRUE(engine.idle()) << i << ": nothing is sent";
  }
  EXPECT_EQ(status, juce::StringArray({kNotABackupText, kNotABackupText, kNotABackupText, kNotABackupText}));
}

TEST_F(Backups, OverwritingABackupStartsFromItsContent) {
  connect(UnitEdition::Fullsize);
  dialogs.path = path("unit.corvabackup");
  // An earlier file with a multi bank that this unit does not have.
  BackupImage earlier;
  // The path names no file yet; the image is still written there, as the check below requires.
  earlier.readBackupFile(dialogs.path);
  MultiPatchRecord record;
  record.upperLength = record.lowerLength = record.multiLength = 30;
  // Multi bank index 1 shows up as the "M2/" entry checked after the backup.
  earlier.multiBank(1).setMultiPatch(7, record);
  ASSERT_TRUE(earlier.writeBackupFile());

  // The backup starts from the existing file and keeps its multi bank, adding the unit's banks
  // beside it; slot 9 of bank 0 must match the unit.
  EXPECT_TRUE(backUp(1));
  run();
  const auto names = entryNames(dialogs.path);
  EXPECT_TRUE(hasEntry(names, "M2/"));
  EXPECT_TRUE(hasEntry(names, "A/"));
  BackupImage reread;
  reread.readBackupFile(dialogs.path);
  EXPECT_EQ(reread.multiBank(1).countFilled(), 1);
  EXPECT_EQ(testkit::slotBytes(reread.bank(0), 9), memory().patches[0][9]);
}

TEST_F(Backups, ACommunicationErrorLeavesTheLastWholeFile) {
  // With table requests left unanswered, the error latches and this first backup leaves no file
  // behind.
  connect(UnitEdition::Fullsize, {REQ_GET_MICRO_TUNING});
  dialogs.path = path("first.corvabackup");
  EXPECT_TRUE(backUp(1));
  run();
  EXPECT_TRUE(link.queue().errorLatched());
  EXPECT_FALSE(juce::File(dialogs.path).exists()) << "written only while the tables come";

  // A good backup, then one that fails over it.
  connect(UnitEdition::Fullsize);
  dialogs.path = path("unit.corvabackup");
  link.queue().clearErrorLatched();
  EXPECT_TRUE(backUp(1));
  run();
  const auto good = entryNames(dialogs.path);
  connect(UnitEdition::Fullsize, {REQ_GET_MICRO_TUNING});
  change(changeEverything);
  EXPECT_TRUE(backUp(1));
  run();
  EXPECT_TRUE(link.queue().errorLatched());
  // A failed backup over a good file leaves the good file's entries and all eight of its banks
  // complete.
  EXPECT_EQ(entryNames(dialogs.path), good);
  BackupImage reread;
  reread.readBackupFile(dialogs.path);
  for (int b = 0; b < 8; ++b) EXPECT_TRUE(reread.isBankComplete(b));
}

// The backup file written away from the message thread, as the connection
// does it. The calls the writer posts to the message thread are run by the
// test: those of the test's own thread (the snapshots) are counted.
class WrittenAway : public Backups {
 protected:
  // The writer is destroyed first, while the mutex, the posted calls and the image it writes are
  // still alive.
  ~WrittenAway() override { writer.reset(); }

  void connectWithWriter(UnitEdition edition) {
    connect(edition);
    EngineCallbacks callbacks;
    // Replaces the fixture's callbacks: each stored table is counted and reported to the writer,
    // and the image no longer writes the file by itself.
    callbacks.tuningStored = [this] {
      ++stored;
      writer->imageChanged();
    };
    engine.setCallbacks(callbacks);
  }
  PostToMessageThread poster() {
    return [this](std::function<void()> call) {
      const std::lock_guard lock(mutex);
      // Posts from the test's own thread are the snapshot requests; posts from the writer's thread
      // are not counted.
      if (std::this_thread::get_id() == testThread) ++snapshotCalls;
      posted.push_back(std::move(call));
    };
  }
  void runPosted() {
    std::vector<std::function<void()>> calls;
    {
      const std::lock_guard lock(mutex);
      // The calls are taken out under the lock and run outside it, so a call that posts again does
      // not block on the mutex, and its new post waits for the next run.
      calls.swap(posted);
    }
    for (auto& call : calls) call();
  }
  int snapshotCallsSoFar() {
    const std::lock_guard lock(mutex);
    return snapshotCalls;
  }

  std::mutex mutex;
  std::vector<std::function<void()>> posted;
  int snapshotCalls = 0;
  // Taken when the fixture is built, which happens on the test's thread.
  const std::thread::id testThread = std::this_thread::get_id();
  int stored = 0;
  // Declared last, so mutex, posted and the thread id already exist when the poster it holds is
  // first called.
  std::unique_ptr<BackupWriter> writer = std::make_unique<BackupWriter>(image, poster());
};

// Several tables arrive in one tick of the engine: they make one snapshot,
// taken when the message thread runs the call posted for them, and the file
// finally holds every bank and table.
TEST_F(WrittenAway, TablesStoredInOneTickMakeOneSnapshotAndTheLastWritingHoldsTheWholeBackup) {
  connectWithWriter(UnitEdition::Grande);
  change([](sim::UnitMemory& m) {
    // Every table is given the content of one of the first four before the backup.
    for (size_t t = 0; t < m.tunings.size(); ++t) m.tunings[t] = m.tunings[t % 4];
  });
  dialogs.path = path("unit.corvagrdbackup");
  ASSERT_TRUE(backUp(kGrandeEdition));
  int busiest = 0;
  int ticksWithTables = 0;
  do {
    stored = 0;
    const int before = snapshotCallsSoFar();
    // One engine tick must make exactly one snapshot post when it stored any table, and none
    // otherwise.
    step();
    EXPECT_EQ(snapshotCallsSoFar() - before, stored > 0 ? 1 : 0) << stored << " tables";
    busiest = std::max(busiest, stored);
    ticksWithTables += stored > 0 ? 1 : 0;
    // Running the posted calls between ticks plays the part of the message thread.
    runPosted();
  } while (!engine.idle());
  EXPECT_GT(busiest, 1) << "several tables in one tick";
  EXPECT_EQ(snapshotCallsSoFar(), ticksWithTables);

  // finish is called before the file is read back, and the last writing must have succeeded.
  writer->finish();
  EXPECT_TRUE(image.lastWriteOk());
  BackupImage reread;
  ASSERT_TRUE(reread.readBackupFile(dialogs.path));
  const auto unit = memory();
  for (int b = 0; b < kBackupSingleBanks; ++b) EXPECT_TRUE(reread.isBankComplete(b)) << b;
  for (int m = 0; m < kBackupMultiBanks; ++m) EXPECT_TRUE(reread.isMultiBankComplete(m)) << m;
  for (int t = 0; t < TuningStore::kTables; ++t) {
    const auto& table = unit.tunings[static_cast<size_t>(t)];
    EXPECT_EQ(testkit::Bytes(reread.tunings().data(t), reread.tunings().data(t) + reread.tunings().length(t)),
              table)
        << t;
  }
}

// Every writing of a backup into a missing folder fails; the report says so
// once, and once more for the next backup.
TEST_F(WrittenAway, AFailedWritingIsToldOncePerBackup) {
  std::vector<juce::String> reports;
  // Collects every failure report, which is expected once per backup.
  writer->setFailureReport([&](const juce::String& text) { reports.push_back(text); });
  const std::string missing = path("missing/unit.corvabackup");
  const auto backUpTwice = [&] {
    // Each backup starts from a cleared image aimed at a path in a missing folder and makes two
    // writings, both of which fail.
    image.clear();
    image.readBackupFile(missing);
    for (int writing = 0; writing < 2; ++writing) {
      writer->imageChanged();
      runPosted();
      writer->finish();
    }
  };
  backUpTwice();
  EXPECT_FALSE(image.lastWriteOk());
  EXPECT_EQ(image.lastWriteProblem(), "No such file or directory");
  const juce::String told =
      "Backup failed: cannot write " + juce::String(missing) + ": No such file or directory";
  EXPECT_EQ(reports, std::vector<juce::String>{told});
  backUpTwice();
  // The next backup reports the same failure once more, and only once.
  EXPECT_EQ(reports, (std::vector<juce::String>{told, told}));

  // Once the folder exists, the next writing succeeds and the file appears.
  juce::File(missing).getParentDirectory().createDirectory();
  writer->imageChanged();
  runPosted();
  writer->finish();
  EXPECT_TRUE(image.lastWriteOk());
  EXPECT_TRUE(juce::File(missing).existsAsFile());
}

// The window's commands: a file they start from is read on the writer's
// thread. Nothing is asked of the unit until it arrives; a file read for a
// command that another has overtaken is dropped; a restore refuses a file
// that is no backup once it has read it.
TEST_F(WrittenAway, TheCommandsGoOnOnceTheirFileIsReadAway) {
  connectWithWriter(UnitEdition::Fullsize);
  // Besides the connection check, the status sink and the folder, the environment passes finishing
  // to the writer and reads files through writer->readFile, whose answers come back as posted
  // calls.
  BackupRestore commands{
      engine,
      image,
      dialogs,
      {[] { return true; },
       [this](const juce::String& t) { status.add(t); },
       folder,
       [this] { writer->finish(); },
       {},
       [this](const std::string& path, BackupFileRead read) { writer->readFile(path, std::move(read)); }}};
  std::vector<bool> started;
  const auto record = [&](bool s) { started.push_back(s); };
  // Reads finish on the writer's thread and post their answer, so this runs posted calls every
  // millisecond, up to 10000 times, until count commands have reported.
  const auto runPostedUntilStarted = [&](size_t count) {
    for (int i = 0; i < 10000 && started.size() < count; ++i) {
      runPosted();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(started.size(), count);
  };
  // Two earlier backups with a multi bank that this unit does not have.
  const std::string overtaken = path("overtaken.corvabackup");
  const std::string overwritten = path("overwritten.corvabackup");
  for (const auto& earlierPath : {overtaken, overwritten}) {
    BackupImage earlier;
    earlier.readBackupFile(earlierPath);
    MultiPatchRecord multi;
    multi.upperLength = multi.lowerLength = multi.multiLength = 30;
    earlier.multiBank(1).setMultiPatch(7, multi);
    ASSERT_TRUE(earlier.writeBackupFile());
  }
  const auto overtakenEntries = entryNames(overtaken);

  dialogs.path = overtaken;
  // Two backups start before either file is read; the first is overtaken, so only one command
  // reports that it started.
  commands.backupUnit(1, record);
  dialogs.path = overwritten;
  commands.backupUnit(1, record);
  EXPECT_TRUE(started.empty() && engine.idle()) << "nothing is asked before the file is read";
  runPostedUntilStarted(1);
  EXPECT_EQ(started, std::vector<bool>{true});
  run();
  runPosted();
  writer->finish();
  // The overtaken file is not rewritten, and the overwritten one keeps its old multi bank beside
  // the unit's banks.
  EXPECT_EQ(entryNames(overtaken), overtakenEntries);
  const auto names = entryNames(overwritten);
  EXPECT_TRUE(hasEntry(names, "M2/")) << "the old file's content stays";
  EXPECT_TRUE(hasEntry(names, "A/"));

  dialogs.path = path("garbage.corvabackup");
  juce::File(dialogs.path).replaceWithText("not an archive");
  // A file that is no archive is refused only once it has been read, reporting false and
  // kNotABackupText.
  commands.restoreUnit(1, record);
  runPostedUntilStarted(2);
  EXPECT_FALSE(started.back());
  EXPECT_EQ(status, juce::StringArray({kNotABackupText}));
  dialogs.path = overwritten;
  commands.restoreUnit(1, record);
  runPostedUntilStarted(3);
  EXPECT_TRUE(started.back());
  EXPECT_FALSE(engine.idle());
  // After the start, the image holds the overwritten file's content, including its one filled
  // multi.
  EXPECT_EQ(image.multiBank(1).countFilled(), 1);
}

}  // namespace
}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
// The engine against the simulated instrument: every bank operation of the
// browsers reaches the unit, and the unit ends up as a bank file does after
// the same operations.
#include "manager/data/CorvaBank.h"
#include "manager/data/EditMessages.h"
#include "manager/data/MultiCorvaBank.h"
#include "tests/manager/engine/UnitFixture.h"
#ifndef _WIN32
#include "tests/support/FullDisk.h"
#endif

namespace corvantide {
namespace {

using sim::UnitEdition;
using testkit::Bytes;
using testkit::recordBytes;
using testkit::slotBytes;

// Builds a selection from several ranges, so one edit can move or copy patches from separate parts
// of a bank in a single call.
SlotSelection slots(std::vector<SlotRange> ranges) {
  return SlotSelection(std::move(ranges));
}
// The range from 0 up to 128 takes every slot of a bank, so each copy with it moves a whole bank
// in one operation.
const SlotSelection kWholeBank = SlotSelection::range(0, 128);

class EngineEndToEnd : public testkit::UnitFixture {
 protected:
  // Bound to the engine, so the unit banks this manager opens send their operations to the
  // simulated unit; it can also open bank files, which lets one manager copy between a file and
  // the unit.
  BankDatManager units{&engine, [this](const juce::String& text) { status.add(text); }, {}};
  // Has no engine and so only works on bank files, which makes it the reference the unit is
  // compared against; both managers report into status, which each test expects to stay empty.
  BankDatManager files{nullptr, [this](const juce::String& text) { status.add(text); }, {}};
};

TEST_F(EngineEndToEnd, ReadsTheNamesOfEveryBank) {
  connect(testkit::unitOptions(UnitEdition::Grande));
  const auto memory = this->memory();
  for (int b = 0; b < sim::kSingleBanks; ++b) {
    // Opening a unit bank only posts the requests; run() lets the engine and the unit exchange
    // them before the names are read.
    const int entry = units.openSingleUnitBank(b);
    run();
    for (int s = 0; s < sim::kSlots; ++s)
      ASSERT_EQ(units.getData(entry)->getName(s), sim::recordName(memory.patches[b][s], sim::kNameOffset));
    // Releasing the entry before the next bank is opened keeps one unit bank open at a time.
    units.release(entry);
  }
  for (int m = 0; m < sim::kMultiBanks; ++m) {
    const int entry = units.openMultiUnitBank(m);
    run();
    // A multi unit bank's data is a MultiCorvaBank, and the cast reaches the names of its upper
    // and lower parts.
    const auto& bank = static_cast<const MultiCorvaBank&>(*units.getData(entry));
    for (int s = 0; s < sim::kSlots; ++s) {
      ASSERT_EQ(bank.getName(s), sim::recordName(memory.multis[m][s], sim::kMultiNameOffset));
      // Multi bank m draws its upper parts from single bank 8 + m and its lower parts from 13 + m;
      // for m = 2 those are banks 10 and 15, as MultiBanksOnAGrande checks on the pulled file.
      ASSERT_EQ(bank.getUpperName(s), sim::recordName(memory.patches[8 + m][s], sim::kNameOffset));
      ASSERT_EQ(bank.getLowerName(s), sim::recordName(memory.patches[13 + m][s], sim::kNameOffset));
    }
    units.release(entry);
  }
  EXPECT_TRUE(status.isEmpty());
}

TEST_F(EngineEndToEnd, PullsAndPushesWholeBanks) {
  connect(testkit::unitOptions(UnitEdition::Fullsize));
  const auto before = memory();
  const int file = units.openSingleBankFile(path("pulled.corva"));
  int unit = units.openSingleUnitBank(3);
  run();
  ASSERT_TRUE(units.copyPatches(file, 0, kWholeBank, unit));
  run();
  CorvaDat pulled;
  // Loading the file again from disk shows that the pulled patches were saved, not only held in
  // memory.
  pulled.load(path("pulled.corva"));
  for (int s = 0; s < sim::kSlots; ++s) ASSERT_EQ(slotBytes(pulled, s), before.patches[3][s]) << "slot " << s;

  units.release(unit);
  unit = units.openSingleUnitBank(6);
  run();
  ASSERT_TRUE(units.copyPatches(unit, 0, kWholeBank, file));
  run();
  EXPECT_EQ(memory().patches[6], before.patches[3]);
  // Flash is compared as well as memory, because a push that reached only the working memory would
  // not be stored.
  EXPECT_EQ(flash().patches[6], before.patches[3]) << "stored with a burn";
  // The unit bank's names are refreshed by the push, so its last slot shows the name the file
  // holds there.
  EXPECT_EQ(units.getData(unit)->getName(127), pulled.getName(127));
  EXPECT_TRUE(status.isEmpty());
}

TEST_F(EngineEndToEnd, EditsInsideTheUnitMatchTheSameEditsOnFiles) {
  connect(testkit::unitOptions(UnitEdition::Compact));
  const auto start = memory();
  const int file0 = files.openSingleBankFile(path("b0.corva"));
  const int file1 = files.openSingleBankFile(path("b1.corva"));
  // Both files start with the unit's banks 0 and 1, so any later difference comes from the edits.
  testkit::fillFromUnit(static_cast<CorvaDat&>(*files.getData(file0)), start.patches[0]);
  testkit::fillFromUnit(static_cast<CorvaDat&>(*files.getData(file1)), start.patches[1]);
  const int unit0 = units.openSingleUnitBank(0);
  const int unit1 = units.openSingleUnitBank(1);
  run();

  // The same edits on both sides, one at a time so that the unit's answers
  // arrive before the next.
  const std::vector<std::function<bool(BankDatManager&, int, int)>> edits = {
      [](BankDatManager& m, int a, int) { return m.renamePatch(a, 5, "Renamed Lead"); },
      [](BankDatManager& m, int a, int) {
        // With slots 2 to 4 and 6 to 7 selected, inserting at 0, 10 and 5 puts the moved patches
        // before, after and in the gap between the selected ranges.
        return m.insertPatches(a, 0, 0, slots({{2, 4}, {6, 7}}));
      },
      [](BankDatManager& m, int a, int) {
        return m.insertPatches(a, 10, 0, slots({{2, 4}, {6, 7}}));
      },
      [](BankDatManager& m, int a, int) {
        return m.insertPatches(a, 5, 0, slots({{2, 4}, {6, 7}}));
      },
      [](BankDatManager& m, int a, int) {
        return m.insertPatches(a, 20, 2, slots({{30, 33}}));
      },
      [](BankDatManager& m, int a, int) {
        return m.insertPatches(a, 40, 0, slots({{60, 62}}));
      },
      [](BankDatManager& m, int a, int) {
        // Slot 100 lies far from slots 1 to 4, while the next swap at 11 falls inside its own
        // range of 10 to 12, so both a disjoint swap and an overlapping one are compared.
        return m.swapPatches(a, 100, slots({{1, 4}}));
      },
      [](BankDatManager& m, int a, int) {
        return m.swapPatches(a, 11, slots({{10, 12}}));
      },
      [](BankDatManager& m, int a, int b) {
        // Copies from the first bank into the second, so edits between two banks are compared as
        // well as edits inside one.
        return m.copyPatches(b, 10, slots({{1, 3}, {5, 6}}), a);
      },
      [](BankDatManager& m, int a, int b) {
        // Copying two patches to slot 126 fills the last slots of the bank.
        return m.copyPatches(b, 126, slots({{0, 2}}), a);
      },
      [](BankDatManager& m, int a, int) {
        return m.copyPatches(a, 2, slots({{1, 4}}), a);
      },  // onto itself
  };
  // The file side is edited first; run() follows the unit's edit, so its answers arrive before the
  // next edit is sent.
  for (size_t i = 0; i < edits.size(); ++i) {
    ASSERT_TRUE(edits[i](files, file0, file1)) << "edit " << i;
    ASSERT_TRUE(edits[i](units, unit0, unit1)) << "edit " << i;
    run();
    const auto now = memory();
    for (int b = 0; b < 2; ++b) {
      const auto& fileBank = *files.getData(b == 0 ? file0 : file1);
      const auto& unitBank = *units.getData(b == 0 ? unit0 : unit1);
      for (int s = 0; s < sim::kSlots; ++s) {
        // Compares the unit's memory with the file's bytes and the unit bank's names with the
        // file's, slot by slot, after every edit, so the first edit that goes wrong is the one
        // reported.
        ASSERT_EQ(now.patches[b][s], slotBytes(fileBank, s))
            << "edit " << i << " bank " << b << " slot " << s;
        ASSERT_EQ(unitBank.getName(s), fileBank.getName(s)) << "edit " << i << " bank " << b << " slot " << s;
      }
    }
  }
  // The unit's bank 0 in flash equals its memory, so the edits were also stored.
  EXPECT_EQ(flash().patches[0], memory().patches[0]);
  EXPECT_TRUE(status.isEmpty()) << status.joinIntoString("|");
}

TEST_F(EngineEndToEnd, MultiBanksOnAGrande) {
  connect(testkit::unitOptions(UnitEdition::Grande));
  const auto start = memory();
  // Pull multi bank 2 into a file, push it into multi bank 4.
  const int file = units.openMultiBankFile(path("m.corvamulti"));
  int unit = units.openMultiUnitBank(2);
  run();
  ASSERT_TRUE(units.copyPatches(file, 0, kWholeBank, unit));
  run();
  MultiCorvaDat pulled;
  pulled.load(path("m.corvamulti"));
  for (int s = 0; s < sim::kSlots; ++s) {
    // The pulled multi file holds the multi records and, as its upper and lower banks, single
    // banks 10 and 15, which are 8 + 2 and 13 + 2.
    ASSERT_EQ(recordBytes(pulled, s), start.multis[2][s]);
    ASSERT_EQ(slotBytes(pulled.upperBank(), s), start.patches[10][s]);
    ASSERT_EQ(slotBytes(pulled.lowerBank(), s), start.patches[15][s]);
  }
  units.release(unit);
  unit = units.openMultiUnitBank(4);
  run();
  // Pushing into multi bank 4 also writes the upper and lower parts into single banks 12 and 17,
  // which are 8 + 4 and 13 + 4.
  ASSERT_TRUE(units.copyPatches(unit, 0, kWholeBank, file));
  run();
  auto now = memory();
  EXPECT_EQ(now.multis[4], start.multis[2]);
  EXPECT_EQ(now.patches[12], start.patches[10]);
  EXPECT_EQ(now.patches[17], start.patches[15]);
  EXPECT_EQ(flash().multis[4], start.multis[2]);

  // Edits of the multi bank against the same edits of the file.
  const std::vector<std::function<bool(BankDatManager&, int)>> edits = {
      [](BankDatManager& m, int e) {
        return m.renameMulti(e, 3, {"New Multi", "New Upper", "New Lower"});
      },
      [](BankDatManager& m, int e) {
        return m.insertPatches(e, 0, 0, slots({{2, 4}, {6, 7}}));
      },
      [](BankDatManager& m, int e) {
        return m.swapPatches(e, 50, slots({{1, 3}}));
      },
  };
  for (size_t i = 0; i < edits.size(); ++i) {
    // Here one manager holds both the file and the unit bank, and the file is edited before the
    // unit.
    ASSERT_TRUE(edits[i](units, file));
    ASSERT_TRUE(edits[i](units, unit));
    run();
    now = memory();
    const auto& bank = static_cast<const MultiCorvaBank&>(*units.getData(unit));
    const auto& multiFile = static_cast<const MultiCorvaDat&>(*units.getData(file));
    for (int s = 0; s < sim::kSlots; ++s) {
      ASSERT_EQ(now.multis[4][s], recordBytes(multiFile, s)) << "edit " << i << " slot " << s;
      ASSERT_EQ(now.patches[12][s], slotBytes(multiFile.upperBank(), s)) << "edit " << i << " slot " << s;
      ASSERT_EQ(now.patches[17][s], slotBytes(multiFile.lowerBank(), s)) << "edit " << i << " slot " << s;
      ASSERT_EQ(bank.getName(s), multiFile.getName(s));
      ASSERT_EQ(bank.getUpperName(s), multiFile.getUpperName(s));
    }
  }
  EXPECT_TRUE(status.isEmpty()) << status.joinIntoString("|");
}

TEST_F(EngineEndToEnd, AUnitThatStopsAnsweringEndsInTheCommunicationError) {
  auto options = testkit::unitOptions(UnitEdition::Fullsize);
  // The unit stays silent to every patch content request, so each one ends in a time-out.
  options.unitFaults.mute = {REQ_GET_PATCH_CONTENT};
  connect(options);
  const int file = units.openSingleBankFile(path("pulled.corva"));
  const int unit = units.openSingleUnitBank(0);
  run();
  ASSERT_TRUE(units.copyPatches(file, 0, kWholeBank, unit));
  // took is the time run() reports; about 20000 ms covers the first request and its three retries.
  const double took = run();
  EXPECT_TRUE(engine.idle());
  EXPECT_TRUE(link.queue().errorLatched());
  EXPECT_EQ(
      status.joinIntoString("|"),
      "Retry 1/3.|Retry 2/3.|Retry 3/3.|Communication error, please check the connection and try again.");
  // The communication error also closes the connection, exactly once.
  EXPECT_EQ(disconnects, 1);
  EXPECT_NEAR(took, 20000, 500);
  // A result of 0 means slot 0 holds no patch, so nothing from the failed transfer reached the
  // file.
  EXPECT_EQ(units.getData(file)->getPatch(0, nullptr), 0);
}

#ifndef _WIN32  // a full disk is made with a file size limit
// A fetch into a bank file whose saves fail (the disk is full) stops as a
// failure, with the bank file's message, instead of fetching on unreported.
TEST_F(EngineEndToEnd, AFailedSaveDuringAFetchEndsTheTransfer) {
  connect(testkit::unitOptions(UnitEdition::Fullsize));
  // Routes the transfer's own messages into status, so the save failure can be read there.
  engine.transferState().setCallbacks({[this](const juce::String& text) { status.add(text); }, {}, {}});
  const int file = units.openSingleBankFile(path("fetched.corva"));
  const int unit = units.openSingleUnitBank(3);
  run();
  ASSERT_TRUE(units.copyPatches(file, 0, kWholeBank, unit));
  double took = 0;
  {
    // The disk is full only inside this block, that is, only while the fetch runs.
    testkit::FullDisk disk;
    took = run();
  }
  // Exactly one message: the save failure, with no retries and no communication error after it.
  ASSERT_EQ(status.size(), 1);
  EXPECT_TRUE(status[0].startsWith("Saving the bank file failed: " + juce::String(path("fetched.corva")) +
                                   " (store the patches fetched from the unit): "))
      << status[0];
  EXPECT_TRUE(engine.idle());
  bool silent = true;
  // The simulated unit is only reached through withUnit, which runs the lambda on it.
  this->unit->withUnit([&](sim::MidiUnit& u) { silent = u.silent(); });
  EXPECT_FALSE(silent) << "the unit was asked to leave its silent mode";
  // Under 2000 ms shows the transfer stopped at the failed save instead of fetching the rest
  // first.
  EXPECT_LT(took, 2000) << "not all 128 patches were fetched first";
}
#endif

// A fetch cancelled part-way keeps in its file the patches that arrived.
TEST_F(EngineEndToEnd, ACancelledFetchWritesWhatArrived) {
  connect(testkit::unitOptions(UnitEdition::Fullsize));
  const auto before = memory();
  const int file = units.openSingleBankFile(path("fetched.corva"));
  const int unit = units.openSingleUnitBank(3);
  run();
  ASSERT_TRUE(units.copyPatches(file, 0, kWholeBank, unit));
  // The fetch counts as started once slot 0 of the file holds a patch.
  const auto arrived = [&] { return units.getData(file)->getPatch(0, nullptr) > 0; };
  // Steps one at a time, at most 600 steps, so the cancel comes right after the first patch and
  // not after the whole bank.
  for (int i = 0; i < 600 && !arrived(); ++i) step();
  ASSERT_TRUE(arrived());
  engine.transferState().cancelPressed();
  run();
  CorvaDat fetched;
  fetched.load(path("fetched.corva"));
  int kept = 0;
  // Counts the filled slots from the start of the bank as they come back from disk, and each of
  // them must equal the unit's patch.
  while (kept < sim::kSlots && fetched.getPatch(kept, nullptr) > 0) {
    ASSERT_EQ(slotBytes(fetched, kept), before.patches[3][kept]) << "slot " << kept;
    ++kept;
  }
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, sim::kSlots) << "cancelled before the end";
  int received = 0;
  // Counts the filled slots anywhere in the manager's copy; if this equals kept, the saved file
  // holds every patch that arrived, with no gaps.
  for (int s = 0; s < sim::kSlots; ++s) received += units.getData(file)->getPatch(s, nullptr) > 0 ? 1 : 0;
  EXPECT_EQ(kept, received) << "the file holds all that arrived";
}

TEST_F(EngineEndToEnd, AHardwareVersionRequestNeverAnsweredFallsBackAndTrafficGoesOn) {
  auto options = testkit::unitOptions(UnitEdition::Fullsize);
  // The unit never answers the hardware version request, so the engine has to fall back to
  // continue.
  options.unitFaults.mute = {REQ_GET_HARDWARE_VER};
  connect(options);
  juce::StringArray banks;
  EngineCallbacks callbacks;
  callbacks.bankListReceived = [&](const juce::StringArray& names) { banks = names; };
  engine.setCallbacks(callbacks);
  // The requests are posted directly, so the bank list and the bank opened next queue behind the
  // unanswered request.
  engine.post(new ReqGetBankListMsg());
  engine.post(new ReqGetHardwareVer());
  const int unit = units.openSingleUnitBank(7);
  run();
  EXPECT_EQ(fallbacks, 1);
  EXPECT_FALSE(link.queue().errorLatched());
  // The bank list that follows the unanswered request still arrives, with eight names.
  EXPECT_EQ(banks.size(), 8);
  EXPECT_EQ(units.getData(unit)->getName(0), sim::recordName(memory().patches[7][0], sim::kNameOffset));
}

// Frames held back longer than a request's time-out reach the other end in
// the middle of later messages. A transfer may then run out of retries (the
// communication error says so), but no slice may ever complete another
// message: a slot holds either what it held before or every byte sent.
class DelayedFrames : public EngineEndToEnd, public ::testing::WithParamInterface<uint32_t> {
 protected:
  // Whether the transfer went through; wrong bytes fail the test either way.
  bool finished() { return !link.queue().errorLatched(); }
};

TEST_P(DelayedFrames, NoSlotEverHoldsBytesOfTwoMessages) {
  auto options = testkit::unitOptions(UnitEdition::Fullsize);
  options.linkFaults.delayPercent = 0.3;
  options.linkFaults.delayMs = 5200;
  // Each seed gives a different pattern of held-back frames.
  options.linkFaults.seed = GetParam();
  connect(options);
  const auto before = memory();
  const int file = units.openSingleBankFile(path("pulled.corva"));
  int unit = units.openSingleUnitBank(3);
  run();
  ASSERT_TRUE(units.copyPatches(file, 0, kWholeBank, unit));
  run();
  // At least one frame must really have been held back, or the test would prove nothing.
  ASSERT_GT(this->unit->linkCounters().delayed, 0u);
  const bool pulled = finished();
  for (int s = 0; s < sim::kSlots; ++s) {
    const auto bytes = slotBytes(*units.getData(file), s);
    // A slot is either the unit's patch or, if the pull ran out of retries, empty.
    ASSERT_TRUE(bytes == before.patches[3][s] || (!pulled && bytes.empty())) << "pulled slot " << s;
  }
  // The push is only tried when the pull went through, since it pushes what the file holds.
  if (!pulled) return;

  units.release(unit);
  unit = units.openSingleUnitBank(6);
  run();
  ASSERT_TRUE(units.copyPatches(unit, 0, kWholeBank, file));
  run();
  const bool pushed = finished();
  const auto after = memory();
  for (int s = 0; s < sim::kSlots; ++s) {
    const auto& bytes = after.patches[6][s];
    // A slot is either the pulled patch or, if the push failed, what bank 6 held before.
    ASSERT_TRUE(bytes == before.patches[3][s] || (!pushed && bytes == before.patches[6][s]))
        << "pushed slot " << s;
  }
}

// Seeds under which every pushed bank came out wrong before.
INSTANTIATE_TEST_SUITE_P(Seeds, DelayedFrames, ::testing::Values(13u, 14u, 15u, 16u));

// The unit answers on the cable's own thread, as a MIDI input thread would,
// while the engine and the queue tick on the message thread.
TEST_F(EngineEndToEnd, RealTimeDeliveryFromTheInputThread) {
  auto options = testkit::unitOptions(UnitEdition::Fullsize);
  options.link = {0.2, 0};
  // Replaces the unit from the fixture with one that runs on real time, wired to the framer by
  // hand instead of through connect().
  unit = std::make_unique<sim::VirtualUnit>(options, sim::VirtualUnit::Clock::RealTime);
  unit->setHostInput([this](const uint8_t* data, size_t size) { link.framer().RecvMidiMessage(data, size); });
  link.framer().setOutput(&unit->hostOutput());
  folder.createDirectory();
  const int file = units.openSingleBankFile(path("pulled.corva"));
  const int bank = units.openSingleUnitBank(2);
  ASSERT_TRUE(units.copyPatches(file, 0, SlotSelection::range(0, 12), bank));
  // A ten-second limit keeps a transfer that never ends from hanging the test.
  const auto deadline = juce::Time::getMillisecondCounter() + 10000;
  while (!engine.idle() && juce::Time::getMillisecondCounter() < deadline) {
    // Each pass ticks the engine and the queue and runs the message loop for 10 ms, as the
    // application's message thread would.
    engine.tick();
    link.queue().tick(10);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
  }
  // The framer stops writing to the unit's output before the unit and that output are destroyed.
  link.framer().setOutput(nullptr);
  unit.reset();
  // The unit is gone, so the expected bytes come from memory generated anew in the same way.
  const auto fresh = sim::UnitMemory::generated(false);
  EXPECT_TRUE(engine.idle());
  for (int s = 0; s < 12; ++s) EXPECT_EQ(slotBytes(*units.getData(file), s), fresh.patches[2][s]);
  EXPECT_EQ(units.getData(bank)->getName(11), sim::recordName(fresh.patches[2][11], sim::kNameOffset));
}

}  // namespace
}  // namespace corvantide

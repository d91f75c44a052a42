// SPDX-License-Identifier: GPL-3.0-or-later
// The progress dialog's texts and counts, cancel and abort, against the
// simulated instrument on the fake clock.
#include <atomic>
#include <chrono>
#include <regex>
#include <thread>

#include "manager/data/CorvaBank.h"
#include "manager/protocol/Requests.h"
#include "tests/manager/engine/RecordingTransferView.h"
#include "tests/manager/engine/UnitFixture.h"

namespace corvantide {
namespace {

using sim::UnitEdition;

struct Count {
  int done, capacity, secondsLeft;
};

// "(d out of c patches transferred)\r\ns seconds left..."
std::vector<Count> counts(const std::vector<std::string>& texts) {
  static const std::regex pattern(
      R"(\((\d+) out of (\d+) patches transferred\)\r\n(\d+) seconds left\.\.\.)");
  std::vector<Count> out;
  std::smatch m;
  for (const auto& t : texts)
    if (std::regex_match(t, m, pattern)) out.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])});
  return out;
}

class Progress : public testkit::UnitFixture {
 protected:
  void connect(const sim::VirtualOptions& options) {
    UnitFixture::connect(options);
    auto& state = engine.transferState();
    state.setView(&view);
    state.setClock([this] { return static_cast<int64_t>(nextTick); });
    TransferCallbacks callbacks;
    callbacks.showStatusMessage = [this](const juce::String& text) { status.add(text); };
    callbacks.onDisconnect = [this] { ++disconnects; };
    state.setCallbacks(callbacks);
  }

  // Steps until the dialog has closed (and the recovery worker's messages
  // have come), at most limitMs of fake time.
  void runUntilClosed(double limitMs = 120000) {
    const double start = nextTick;
    do step();
    while ((view.isOpen || engine.transferState().dialogOpen()) && nextTick - start < limitMs);
  }

  testkit::RecordingTransferView view;
  BankDatManager units{&engine, {}, {}};
};

TEST_F(Progress, Reading128PatchesCountsUpAndEstimatesOnlyWhenTheCountChanges) {
  connect(testkit::unitOptions(UnitEdition::Fullsize));
  CorvaDat clipboard;
  engine.readPatches(0, SlotSelection::range(0, 128), clipboard, 0);
  step();
  EXPECT_EQ(view.events, (std::vector<std::string>{"open Transferring:"}));
  EXPECT_EQ(engine.transferState().capacity(), 128);
  EXPECT_TRUE(view.cancelVisible);
  runUntilClosed();

  const auto seen = counts(view.texts);
  ASSERT_GT(seen.size(), 60u) << "two patches a tick";
  for (size_t i = 1; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].capacity, 128);
    EXPECT_GT(seen[i].done, seen[i - 1].done) << "a text changes only with the count";
  }
  EXPECT_EQ(seen.back().done, 127);
  // About 50 ms a patch: the estimate follows the patches left.
  const auto& middle = seen[seen.size() / 2];
  EXPECT_NEAR(middle.secondsLeft, (128 - middle.done) * 0.05, 1.0);
  EXPECT_EQ(view.events.back(), "close");
  EXPECT_EQ(clipboard.countPresent(), 128);
}

TEST_F(Progress, NamesOnlyShowAnIndeterminateBarWithoutCancel) {
  connect(testkit::unitOptions(UnitEdition::Fullsize));
  units.openSingleUnitBank(4);
  step();
  EXPECT_EQ(view.text, kRetrievingText);
  EXPECT_EQ(view.progress, kIndeterminateProgress);
  EXPECT_TRUE(view.indeterminate);
  EXPECT_FALSE(view.cancelVisible);
  runUntilClosed();
  EXPECT_EQ(view.events, (std::vector<std::string>{"open Transferring:", "close"}));
}

TEST_F(Progress, WritingPatchesEndsWithTheFlashWarning) {
  auto options = testkit::unitOptions(UnitEdition::Fullsize);
  options.unitFaults.mute = {REQ_BURN_PATCH};  // the flash takes its time
  connect(options);
  CorvaDat source;
  for (int s = 0; s < 8; ++s) {
    const auto patch = testkit::namedPatch("P" + std::to_string(s), 2500);
    source.fillSlot(s, patch.data(), 2500);
  }
  engine.writePatches(source, SlotSelection::range(0, 8), 1, 0, nullptr);
  for (int i = 0; i < 20 && inFlightText() != std::vector<std::string>{"20", "26"}; ++i) step();
  step();
  const auto seen = counts(view.texts);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front().capacity, 8);
  EXPECT_EQ(view.text, kFlashText);
  EXPECT_FALSE(view.cancelVisible);
  EXPECT_TRUE(view.isOpen);
}

TEST_F(Progress, TenMultisAreCountedAsMultis) {
  connect(testkit::unitOptions(UnitEdition::Grande));
  MultiCorvaDat destination;
  engine.readMultis(1, SlotSelection::range(0, 10), destination, 0);
  step();
  EXPECT_EQ(engine.transferState().capacity(), 10);
  runUntilClosed();
  const auto seen = counts(view.texts);
  ASSERT_FALSE(seen.empty());
  for (const auto& c : seen) EXPECT_EQ(c.capacity, 10);
  EXPECT_EQ(seen.back().done, 9);
  EXPECT_EQ(destination.countFilled(), 10);
  EXPECT_FALSE(engine.transferState().multiMode()) << "closing the dialog ends multi mode";
}

// Multis read while the dialog of a names read is still open: the dialog
// closes when nothing is left, whatever the multi counting makes of the
// counts on the way (it used to stay open for ever).
TEST_F(Progress, MultisReadWhileANamesDialogIsOpenStillCloseTheDialog) {
  connect(testkit::unitOptions(UnitEdition::Grande));
  units.openSingleUnitBank(4);
  step();
  ASSERT_TRUE(view.isOpen);
  MultiCorvaDat destination;
  engine.readMultis(0, SlotSelection::range(0, 10), destination, 0);
  runUntilClosed();
  EXPECT_TRUE(engine.idle());
  EXPECT_FALSE(view.isOpen);
  EXPECT_EQ(destination.countFilled(), 10);
}

TEST_F(Progress, CancelDuringReadingEmptiesTheQueueSendsOneLeaveAndClosesWhenTheUnitAnswers) {
  connect(testkit::unitOptions(UnitEdition::Fullsize));
  engine.transferState().recoveryWait().setSleep([](int) { juce::Thread::sleep(5); });
  CorvaDat clipboard;
  engine.readPatches(0, SlotSelection::range(0, 128), clipboard, 0);
  for (int i = 0; i < 10; ++i) step();
  engine.transferState().cancelPressed();
  engine.tick();
  EXPECT_EQ(inFlightText(), (std::vector<std::string>{"26"}));
  EXPECT_EQ(link.queue().queuedCount(), 1);
  EXPECT_EQ(view.text, kRecoverText);
  EXPECT_TRUE(view.isOpen);
  const int fetched = clipboard.countPresent();
  // The unit answers on the next steps; the worker then closes the dialog.
  const auto deadline = juce::Time::getMillisecondCounter() + 10000;
  while (view.isOpen && juce::Time::getMillisecondCounter() < deadline) {
    step();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
  }
  EXPECT_FALSE(view.isOpen);
  EXPECT_EQ(engine.transferState().phase(), TransferPhase::Idle);
  EXPECT_EQ(disconnects, 0);
  EXPECT_LT(fetched, 128);
  EXPECT_TRUE(status.isEmpty()) << "reading sends no patches: no warning";
  bool silent = true;
  unit->withUnit([&](sim::MidiUnit& u) { silent = u.silent(); });
  EXPECT_FALSE(silent);
}

TEST_F(Progress, AUnitThatNeverLeavesSilentModeIsDisconnectedAfter30Seconds) {
  auto options = testkit::unitOptions(UnitEdition::Fullsize);
  options.unitFaults.mute = {REQ_LEAVE_SLIENCE};
  connect(options);
  // The wait's clock runs only once the cancelling tick has handed on its
  // leave request, as 100 ms real polls would let it.
  std::atomic<bool> cancelled{false};
  std::atomic<int> polls{0};
  engine.transferState().recoveryWait().setSleep([&](int ms) {
    while (!cancelled) std::this_thread::yield();
    polls += ms;
  });
  CorvaDat source;
  const auto patch = testkit::namedPatch("Sent", 2000);
  for (int s = 0; s < 20; ++s) source.fillSlot(s, patch.data(), 2000);
  engine.writePatches(source, SlotSelection::range(0, 20), 2, 0, nullptr);
  for (int i = 0; i < 5; ++i) step();
  engine.transferState().cancelPressed();
  step();
  cancelled = true;
  EXPECT_EQ(status.joinIntoString("|"), kCancelDownloadWarning);
  const auto deadline = juce::Time::getMillisecondCounter() + 10000;
  while (view.isOpen && juce::Time::getMillisecondCounter() < deadline)
    juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
  EXPECT_EQ(polls, RecoveryWait::kLimitMs);
  EXPECT_EQ(disconnects, 1);
  EXPECT_FALSE(view.isOpen);
  EXPECT_EQ(link.queue().queuedCount(), 0);
}

// Shutting down while the unit is awaited after a cancel does not wait out
// the 30 seconds, and tells nothing any more.
TEST(RecoveryWaitShutdown, StopsAtOnce) {
  std::atomic<int> told{0};
  const auto start = std::chrono::steady_clock::now();
  {
    RecoveryWait wait;
    ASSERT_TRUE(wait.start([] { return false; }, [&] { ++told; }, [&] { ++told; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(told, 0);
}

// The leave request that follows an abort is no work to show: no dialog
// comes back for it (over the box that says why the transfer ended).
TEST_F(Progress, AbortByDisconnectDropsEverythingOnTheNextTickAndShowsNoDialogForTheLeave) {
  auto options = testkit::unitOptions(UnitEdition::Fullsize);
  options.link.latencyMs = 250;  // the leave request is answered ticks later
  connect(options);
  CorvaDat clipboard;
  engine.readPatches(0, SlotSelection::range(0, 128), clipboard, 0);
  for (int i = 0; i < 5; ++i) step();
  engine.transferState().abort();
  EXPECT_FALSE(view.isOpen);
  EXPECT_EQ(engine.transferState().phase(), TransferPhase::Abort);
  engine.tick();
  EXPECT_EQ(engine.transferState().phase(), TransferPhase::Idle);
  EXPECT_EQ(engine.transferState().capacity(), 0);
  EXPECT_EQ(inFlightText(), (std::vector<std::string>{"26"})) << "only the leave request is left";
  for (int i = 0; i < 20 && !engine.idle(); ++i) step();
  EXPECT_TRUE(engine.idle()) << "the unit answered the leave request";
  EXPECT_EQ(view.events, (std::vector<std::string>{"open Transferring:", "close"}));
  // A new transfer opens the dialog as always.
  engine.readPatches(0, SlotSelection::range(0, 2), clipboard, 0);
  step();
  EXPECT_TRUE(view.isOpen);
}

}  // namespace
}  // namespace corvantide

namespace corvantide {
namespace {

// A unit that stops answering: after two seconds without an arrival the
// dialog says it waits instead of counting seconds down to nothing.
TEST_F(Progress, NothingArrivingForTwoSecondsShowsThatItWaitsForTheUnit) {
  auto options = testkit::unitOptions(UnitEdition::Fullsize);
  options.unitFaults.mute = {REQ_GET_PATCH_CONTENT};
  connect(options);
  CorvaDat clipboard;
  engine.readPatches(0, SlotSelection::range(0, 128), clipboard, 0);
  for (int i = 0; i < 15; ++i) step();
  EXPECT_EQ(view.texts.back(), "(0 out of 128 patches transferred)\r\n0 seconds left...");
  for (int i = 0; i < 10; ++i) step();
  EXPECT_EQ(view.texts.back(), std::string("(0 out of 128 patches transferred)\r\n") + kWaitingText);
}

}  // namespace
}  // namespace corvantide

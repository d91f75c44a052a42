// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI connection against fake ports, a fake clock and a message thread
// that the test runs by hand.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "manager/connection/CorvaInfoWrapper.h"
#include "manager/connection/DeviceChangeWatch.h"
#include "manager/connection/MidiDeviceBase.h"
#include "manager/protocol/CommMessage.h"
#include "manager/protocol/SysExLink.h"
#include "manager/wire/CommandCodes.h"
#include "tests/manager/connection/FakePorts.h"

namespace corvantide::testkit {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The test fixture is also the device's callback, and it replaces the clock, sleeping and
// message-thread posting with recorders, so each test drives time and scheduled work by hand. The
// watchdog is not started; tests call watchdogPass themselves.
class Connection : public ::testing::Test, public device_callback {
 protected:
  Connection() {
    MidiDeviceBase::Services services;
    // Tests move time forward by adding to now.
    services.nowMs = [this] { return now; };
    // Sleeps are recorded, not taken, so a test can check the 500 ms wait without waiting.
    services.sleepMs = [this](int ms) { slept.push_back(ms); };
    // Work for the message thread is only queued here; it runs when runMessageThread is called.
    services.runOnMessageThread = [this](std::function<void()> fn) { scheduled.push_back(std::move(fn)); };
    services.startWatchdog = false;
    device = std::make_unique<MidiDeviceBase>(ports, link, this, services);
    // The poster notes each request's code and then deletes the request.
    device->setRequestPoster([this](CommMessage* request) {
      posted.push_back(request->code);
      delete request;
    });
    device->setStatusLine([this](const juce::String& text) { status.push_back(text.toStdString()); });
    device->setProgressAbort([this] { ++progressAborts; });
    device->setProgressClose([this] { ++progressCloses; });
    device->setPortsOpening([this] { ++opened; });
  }

  void onDisconnect() override { ++disconnects; }
  // A loss with a reason also counts as a disconnect, so disconnects covers both kinds.
  void onLost(const juce::String& why) override {
    reasons.push_back(why.toStdString());
    onDisconnect();
  }

  void runMessageThread() {
    // The queue is moved out before running, so work scheduled by these functions waits for the
    // next call instead of changing the vector being looped over; clear resets the moved-from
    // vector to a known empty state.
    auto due = std::move(scheduled);
    scheduled.clear();
    for (auto& fn : due) fn();
  }

  FakePorts ports;
  SysExLink link;
  int64_t now = 1'700'000'000'000;
  std::vector<int> slept;
  std::vector<std::function<void()>> scheduled;
  std::vector<int> posted;
  std::vector<std::string> status;
  int disconnects = 0;
  std::vector<std::string> reasons;  // of the losses that said why
  int progressAborts = 0;
  int progressCloses = 0;
  int opened = 0;
  std::unique_ptr<MidiDeviceBase> device;
};

// The ports offered, the remembered name and the ports expected to open; an empty wantInput means
// nothing is opened at all.
struct ChoiceCase {
  const char* label;
  std::vector<std::string> inputs;
  std::vector<std::string> outputs;
  std::string remembered;
  std::string wantInput;  // empty: nothing opened
  std::string wantOutput;
};

class AutoConnect : public Connection, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(AutoConnect, ChoosesByRememberedNameThenLastWord) {
  const ChoiceCase& c = GetParam();
  ports.inputs = c.inputs;
  ports.outputs = c.outputs;
  device->setRememberedDeviceName(c.remembered);
  const bool connected = device->autoConnect();
  // When nothing fits, no port is touched, nothing is asked of a unit, the remembered name stays
  // and no status is shown even after the message thread runs.
  if (c.wantInput.empty()) {
    EXPECT_FALSE(connected);
    EXPECT_THAT(ports.log(), IsEmpty());
    EXPECT_THAT(posted, IsEmpty());
    EXPECT_EQ(device->rememberedDeviceName(), c.remembered);
    runMessageThread();
    EXPECT_THAT(status, IsEmpty());
    return;
  }
  EXPECT_TRUE(connected);
  EXPECT_EQ(device->inputName(), c.wantInput);
  EXPECT_EQ(device->outputName(), c.wantOutput);
  // A connection remembers the input's name for next time.
  EXPECT_EQ(device->rememberedDeviceName(), c.wantInput);
  // Each new connection asks for the bank list first and then the hardware version.
  EXPECT_THAT(posted, ElementsAre(REQ_GET_BANK_LIST, REQ_GET_HARDWARE_VER));
}

// In LastWordWins the input and output are chosen separately: each is the last port in its own
// list that contains the word, so they may name different editions. A remembered name is used even
// when it lacks the word.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoConnect,
    ::testing::Values(
        ChoiceCase{"RememberedBeatsLaterWord",
                   {"Desk Keys", "CORVANTIDE A", "CORVANTIDE B"},
                   {"CORVANTIDE A", "CORVANTIDE B"},
                   "CORVANTIDE A",
                   "CORVANTIDE A",
                   "CORVANTIDE A"},
        ChoiceCase{"RememberedWithoutWord",
                   {"CORVANTIDE A", "USB MIDI 1"},
                   {"USB MIDI 1"},
                   "USB MIDI 1",
                   "USB MIDI 1",
                   "USB MIDI 1"},
        ChoiceCase{"LastWordWins",
                   {"CORVANTIDE FULLSIZE", "Synth", "CORVANTIDE GRANDE"},
                   {"CORVANTIDE GRANDE", "CORVANTIDE FULLSIZE"},
                   "",
                   "CORVANTIDE GRANDE",
                   "CORVANTIDE FULLSIZE"},
        ChoiceCase{"InputWithoutOutputOpensNothing", {"CORVANTIDE GRANDE"}, {"Synth"}, "", "", ""},
        ChoiceCase{"WordIsCaseSensitive", {"Corvantide Grande"}, {"Corvantide Grande"}, "", "", ""},
        ChoiceCase{"NoPorts", {}, {}, "CORVANTIDE A", "", ""}),
    [](const auto& param) { return std::string(param.param.label); });

// The ports whose opening fails, the status expected and the port names left afterwards.
struct FailureCase {
  const char* label;
  std::set<std::string> failing;
  const char* message;
  std::string inputName;
  std::string outputName;
};

class OpenFailure : public Connection, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(OpenFailure, ShowsItsMessageAndKeepsThePortThatOpened) {
  ports.inputs = {"CORVANTIDE IN"};
  ports.outputs = {"CORVANTIDE OUT"};
  ports.failing = GetParam().failing;
  EXPECT_FALSE(device->autoConnect());
  // The message is queued for the message thread, so nothing appears until that thread runs.
  EXPECT_THAT(status, IsEmpty()) << "shown on the message thread only";
  runMessageThread();
  EXPECT_THAT(status, ElementsAre(GetParam().message));
  // A port that did open keeps its name, but without both ports the device is not connected and
  // sends no requests.
  EXPECT_EQ(device->inputName(), GetParam().inputName);
  EXPECT_EQ(device->outputName(), GetParam().outputName);
  EXPECT_FALSE(device->isConnected());
  EXPECT_THAT(posted, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenFailure,
    ::testing::Values(
        FailureCase{
            "Both", {"CORVANTIDE IN", "CORVANTIDE OUT"}, "Open input and output MIDI device error.", "", ""},
        FailureCase{"Input", {"CORVANTIDE IN"}, "Open input MIDI device error.", "", "CORVANTIDE OUT"},
        FailureCase{"Output", {"CORVANTIDE OUT"}, "Open output MIDI device error.", "CORVANTIDE IN", ""}),
    [](const auto& param) { return std::string(param.param.label); });

TEST_F(Connection, ReopeningWaitsHalfASecondOnAWorkerAfterStoppingTheOldInput) {
  ports.inputs = {"CORVANTIDE IN"};
  ports.outputs = {"CORVANTIDE OUT"};
  // The first open happens at once on the calling thread.
  device->openPorts(0, 0);
  EXPECT_THAT(slept, IsEmpty()) << "the first open is at once";
  // A second open stops the old input, sleeps 500 ms and opens again on a worker thread, as the
  // log order and the thread ids show.
  device->openPorts(0, 0);
  EXPECT_EQ(opened, 2) << "each open tells that the unit has not answered yet";
  EXPECT_THAT(slept, ElementsAre(500));
  EXPECT_THAT(ports.log(),
              ElementsAre("open in CORVANTIDE IN", "start in CORVANTIDE IN", "open out CORVANTIDE OUT",
                          "stop in CORVANTIDE IN", "open in CORVANTIDE IN", "start in CORVANTIDE IN",
                          "open out CORVANTIDE OUT"));
  const auto threads = ports.openThreads();
  ASSERT_EQ(threads.size(), 2u);
  EXPECT_EQ(threads[0], std::this_thread::get_id());
  EXPECT_NE(threads[1], std::this_thread::get_id());
  EXPECT_TRUE(device->isConnected());

  // Closing clears both names and the connection.
  device->closePorts();
  EXPECT_EQ(device->inputName(), "");
  EXPECT_EQ(device->outputName(), "");
  EXPECT_FALSE(device->isConnected());
}

TEST_F(Connection, IsConnectedOnlyWhileTheOutputIsListed) {
  ports.inputs = {"CORVANTIDE IN"};
  ports.outputs = {"CORVANTIDE OUT"};
  ASSERT_TRUE(device->autoConnect());
  // Only the output list is changed; the input is still listed, yet the device counts as not
  // connected.
  ports.setOutputs({"Other"});
  EXPECT_FALSE(device->isConnected());
}

// A dialog that answers when the test says so, as a window's does.
struct LaterChooser : DeviceChooser {
  void choose(const DeviceChoice& offered, Chosen chosen) override {
    seen = offered;
    answer = std::move(chosen);
  }
  // Answers with the given port indices, keeping the rest of what was offered.
  void ok(int input, int output) {
    DeviceChoice choice = seen;
    choice.input = input;
    choice.output = output;
    answer(choice);
  }
  DeviceChoice seen;
  Chosen answer;
};

TEST_F(Connection, ManualChoicePreselectsTheOpenPortsAndConnectsWhenTheDialogAnswersOk) {
  LaterChooser chooser;
  std::vector<bool> done;
  const auto record = [&](bool connected) { done.push_back(connected); };
  ports.inputs = {"Keys", "CORVANTIDE IN"};
  ports.outputs = {"Keys", "CORVANTIDE OUT"};
  ASSERT_TRUE(device->autoConnect());
  // Clears the requests of the first connection so only those made after the dialog's answer are
  // counted.
  posted.clear();

  device->selectDeviceDialog(chooser, record);
  // Index 1 in each list is the port already open, so the dialog starts on it.
  EXPECT_EQ(chooser.seen.input, 1);
  EXPECT_EQ(chooser.seen.output, 1);
  EXPECT_THAT(done, IsEmpty()) << "nothing waits for the dialog";
  // An empty answer is a cancel: it reports false and leaves the ports as they were.
  chooser.answer(std::nullopt);
  EXPECT_THAT(done, ElementsAre(false));
  EXPECT_EQ(device->inputName(), "CORVANTIDE IN") << "a cancelled dialog changes no port";

  device->selectDeviceDialog(chooser, record);
  // Choosing input 0 and output 1 switches ports, reports true and asks the unit again.
  chooser.ok(0, 1);
  EXPECT_THAT(done, ElementsAre(false, true));
  EXPECT_EQ(device->inputName(), "Keys");
  EXPECT_EQ(device->outputName(), "CORVANTIDE OUT");
  EXPECT_EQ(device->rememberedDeviceName(), "Keys");
  EXPECT_THAT(posted, ElementsAre(REQ_GET_BANK_LIST, REQ_GET_HARDWARE_VER));

  // The window closed while its dialog was open: the answer reaches nothing.
  device->selectDeviceDialog(chooser, record);
  // The device is gone before the answer, so the answer must not call back into it or record
  // anything.
  device.reset();
  chooser.ok(0, 0);
  EXPECT_THAT(done, ElementsAre(false, true));
}

TEST_F(Connection, WatchdogDisconnectsOnlyAfterMoreThanFiveSecondsWithoutAPass) {
  ports.inputs = {"CORVANTIDE IN"};
  ports.outputs = {"CORVANTIDE OUT"};
  ASSERT_TRUE(device->autoConnect());
  // Fifty passes 200 ms apart keep the activity time fresh.
  for (int pass = 0; pass < 50; ++pass) {
    now += 200;
    device->watchdogPass();
  }
  // A gap of exactly 5000 ms does not count as a loss; 5001 ms does.
  now += 5000;
  device->watchdogPass();
  runMessageThread();
  EXPECT_EQ(disconnects, 0) << "exactly five seconds is not yet a gap";

  now += 5001;
  device->watchdogPass();
  EXPECT_EQ(disconnects, 0) << "scheduled, not called on the watchdog";
  runMessageThread();
  EXPECT_EQ(disconnects, 1);
  // The loss is reported through the message thread with the held-up reason.
  EXPECT_THAT(reasons, ElementsAre(loss::kHeldUp));
  now += 200;
  // A later pass after the loss does not report it again.
  device->watchdogPass();
  runMessageThread();
  EXPECT_EQ(disconnects, 1);
}

// The watchdog's clock is not the time of day, which a user or the system
// may set at any moment: a jump of it would look like five seconds without
// a pass. Its own clock runs with elapsed time.
TEST(WatchdogClock, RunsWithElapsedTimeNotTheTimeOfDay) {
  // The real services' clock, not the fixture's fake one.
  const auto clock = MidiDeviceBase::realServices().nowMs;
  const int64_t timeOfDay = juce::Time::currentTimeMillis();
  const int64_t before = clock();
  const auto steadyBefore = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const int64_t elapsed = clock() - before;
  const auto steadyElapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - steadyBefore);
  // A value more than a day away from the time of day shows the clock does not count from 1970.
  EXPECT_GT(std::llabs(timeOfDay - before), int64_t{24} * 3600 * 1000) << "not milliseconds since 1970";
  EXPECT_GE(elapsed, 50);
  // Elapsed time must be at least the 50 ms slept and at most the steady clock's own measure plus
  // 1 ms for rounding.
  EXPECT_LE(elapsed, steadyElapsed.count() + 1);
}

TEST_F(Connection, IncomingMidiRefreshesTheTimeOfLastActivity) {
  ports.inputs = {"CORVANTIDE IN"};
  ports.outputs = {"CORVANTIDE OUT"};
  ASSERT_TRUE(device->autoConnect());
  now += 4000;
  const uint8_t note[3] = {0x90, 60, 100};
  // Any incoming message through the input's callback sets the activity time to the current time.
  ports.lastCallback(note, sizeof note);
  EXPECT_EQ(device->lastActivityMs(), now);
}

TEST_F(Connection, DeviceChangeChecksHalfASecondLaterAndDisconnectsAVanishedUnit) {
  ports.inputs = {"CORVANTIDE IN"};
  ports.outputs = {"CORVANTIDE OUT"};
  ASSERT_TRUE(device->autoConnect());
  int checks = 0;
  // The watch is driven by tick with elapsed milliseconds; the callback is the check that runs
  // after a change.
  DeviceChangeWatch watch(ports, [&] {
    ++checks;
    device->checkAfterDeviceChange();
  });
  watch.tick(1000);
  EXPECT_EQ(checks, 0) << "no change, no check";

  ports.setOutputs({"CORVANTIDE OUT", "Keys"});
  // The tick that notices the change starts a 500 ms wait: 499 more is not enough, and one more ms
  // brings the check.
  watch.tick(500);
  watch.tick(499);
  EXPECT_EQ(checks, 0);
  watch.tick(1);
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(disconnects, 0) << "the unit is still listed";

  ports.setOutputs({"Keys"});
  watch.tick(500);
  // The output has vanished, so the check disconnects with the ports-gone reason.
  watch.tick(500);
  EXPECT_EQ(checks, 2);
  EXPECT_EQ(disconnects, 1);
  EXPECT_THAT(reasons, ElementsAre(loss::kPortsGone));

  // After closing, a change still triggers a check, but closed ports are not a lost unit.
  device->closePorts();
  ports.setOutputs({});
  watch.tick(500);
  watch.tick(500);
  EXPECT_EQ(checks, 3);
  EXPECT_EQ(disconnects, 1) << "closed ports are not a lost unit";
}

TEST_F(Connection, PortsThatAnnounceTheirChangesAreListenedToNotPolled) {
  juce::ScopedJuceInitialiser_GUI messages;
  ports.inputs = {"CORVANTIDE IN"};
  ports.outputs = {"CORVANTIDE OUT"};
  ports.announces = true;
  ASSERT_TRUE(device->autoConnect());
  int checks = 0;
  {
    DeviceChangeWatch watch(ports, [&] {
      ++checks;
      device->checkAfterDeviceChange();
    });
    watch.start();
    // Ports that announce changes are not polled, so a changed list alone triggers nothing.
    EXPECT_FALSE(watch.polls());
    ports.setOutputs({"Keys"});
    watch.tick(1000);
    EXPECT_EQ(checks, 0) << "the lists are not compared";
    // The announcement starts the same 500 ms wait as a polled change.
    ports.announce();
    watch.tick(499);
    EXPECT_EQ(checks, 0);
    watch.tick(1);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(disconnects, 1);
  }
  EXPECT_FALSE(ports.listenedTo()) << "a watch that is gone is not told";
}

TEST(CombinedPorts, AnnounceOnlyWhenEveryProviderDoes) {
  FakePorts system, simulated;
  simulated.announces = true;
  CombinedMidiPorts both({&system, &simulated});
  // The combined ports announce only when every provider does; one that does not forces polling.
  EXPECT_FALSE(both.announceChanges([] {})) << "a silent system is still polled";
  system.announces = true;
  EXPECT_TRUE(both.announceChanges([] {}));
}

TEST_F(Connection, UnansweredBankListClosesThePortsAndDisconnects) {
  ports.inputs = {"CORVANTIDE IN"};
  ports.outputs = {"CORVANTIDE OUT"};
  ASSERT_TRUE(device->autoConnect());
  // Zero means the request was queued.
  ASSERT_EQ(link.EncodeGetBankList(), 0);
  // Ticks in 100 ms steps from 0 through kTimeoutMs inclusive, so the time passed is one step
  // beyond the timeout.
  for (int ms = 0; ms <= SysExFramer::kTimeoutMs; ms += 100) link.queue().tick(100);
  // Told twice, as the queue closes the ports and then raises the
  // communication error; the main window's disconnect is idempotent.
  EXPECT_GE(disconnects, 1);
  EXPECT_THAT(status, ElementsAre("Communication error, please check the connection and try again."));
  EXPECT_EQ(device->outputName(), "");
  EXPECT_FALSE(device->isConnected());
}

// Records what the unit-information listeners are told.
struct InfoRecorder : CorvaInfoWrapper {
  void bankListReceived(const juce::StringArray&) override {}
  void hardwareInfoReceived(int info) override { infos.push_back(info); }
  std::vector<int> infos;
};

TEST_F(Connection, UnansweredHardwareVersionMakesAConnectedUnitEditionOneWithUnknownVersion) {
  ports.inputs = {"CORVANTIDE IN"};
  ports.outputs = {"CORVANTIDE OUT"};
  ASSERT_TRUE(device->autoConnect());
  InfoRecorder listener;
  ASSERT_EQ(link.EncodeGetHardwareVer(), 0);
  for (int ms = 0; ms <= SysExFramer::kTimeoutMs; ms += 100) link.queue().tick(100);
  // Edition one sits above the low 16 bits and 0xFFFF marks an unknown version: 65536 + 65535 =
  // 131071.
  EXPECT_THAT(listener.infos, ElementsAre(1 * 65536 + 0xFFFF));
  // The progress dialog is closed rather than aborted, so queued work goes on and the unit stays
  // connected.
  EXPECT_EQ(progressCloses, 1) << "the dialog closes";
  EXPECT_EQ(progressAborts, 0) << "what is queued behind goes on";
  EXPECT_EQ(disconnects, 0);
  EXPECT_TRUE(device->isConnected());
}

TEST_F(Connection, FallbackWithoutAUnitIsThePlainDisconnect) {
  ports.inputs = {"CORVANTIDE IN"};
  ports.outputs = {"CORVANTIDE OUT"};
  ASSERT_TRUE(device->autoConnect());
  // With the output no longer listed, the fallback has no unit to describe.
  ports.setOutputs({});
  InfoRecorder listener;
  // Instead of reporting info it aborts progress, disconnects with the ports-gone reason and
  // closes the ports.
  device->hardwareVersionFallback();
  EXPECT_THAT(listener.infos, IsEmpty());
  EXPECT_EQ(progressAborts, 1);
  EXPECT_EQ(disconnects, 1);
  EXPECT_THAT(reasons, ElementsAre(loss::kPortsGone));
  EXPECT_EQ(device->inputName(), "");
}

}  // namespace
}  // namespace corvantide::testkit

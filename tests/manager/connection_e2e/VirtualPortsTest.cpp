// SPDX-License-Identifier: GPL-3.0-or-later
// The connection against the simulated instrument through its virtual ports:
// once on a manual clock (time-outs driven by ticks), once with every thread
// the connection has running for real.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <atomic>

#include "manager/connection/CorvaInfoWrapper.h"
#include "manager/connection/DeviceChangeWatch.h"
#include "manager/connection/MidiDeviceBase.h"
#include "manager/connection/TransferEngineLink.h"
#include "manager/data/CorvaBank.h"
#include "manager/data/CorvaDat.h"
#include "manager/engine/MsgProc.h"
#include "manager/protocol/CommMessage.h"
#include "manager/protocol/SysExLink.h"
#include "manager/wire/CommandCodes.h"
#include "sim/midi/VirtualOptions.h"
#include "sim/midiports/VirtualMidiPorts.h"

namespace corvantide::testkit {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

sim::VirtualOptions optionsOf(const std::string& text) {
  sim::VirtualOptions options;
  std::string error;
  EXPECT_TRUE(sim::ParseVirtualOptions(text, options, error)) << error;
  return options;
}

struct Disconnects : device_callback {
  void onDisconnect() override { ++count; }
  std::atomic<int> count{0};
};

// A unit on a manual clock joined to the transfer engine as the program
// joins them (the link's fallback closes the progress dialog); posted calls
// run at once.
struct EngineRig {
  explicit EngineRig(const std::string& unitText)
      : unit(optionsOf(unitText), sim::VirtualUnit::Clock::Manual) {}

  MidiDeviceBase::Services services() {
    MidiDeviceBase::Services result;
    result.nowMs = [this] { return now; };
    result.sleepMs = [](int) {};
    result.runOnMessageThread = [](std::function<void()> fn) { fn(); };
    result.startWatchdog = false;
    return result;
  }

  // Time goes on in steps of 100 ms: engine, queue, unit, posted messages.
  void run(int ms) {
    for (int t = 0; t < ms; t += 100) {
      now += 100;
      engine.tick();
      sysex.queue().tick(100);
      unit.advanceTo(static_cast<double>(now));
      juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }
  }

  juce::ScopedJuceInitialiser_GUI juce;
  sim::VirtualUnit unit;
  sim::VirtualMidiPorts ports{{&unit}};
  SysExLink sysex;
  MsgProc engine{sysex};
  Disconnects callback;
  int64_t now = 0;
  MidiDeviceBase device{ports, sysex, &callback, services()};
  TransferEngineLink link{device, engine};
};

TEST(VirtualPorts, ListsTheUnitAndConnectsAutomatically) {
  sim::VirtualUnit grande(optionsOf("GR"), sim::VirtualUnit::Clock::Manual);
  sim::VirtualUnit fullsize(optionsOf("FS"), sim::VirtualUnit::Clock::Manual);
  sim::VirtualMidiPorts ports({&fullsize, &grande});
  EXPECT_THAT(ports.outputNames(),
              ElementsAre("CORVANTIDE FULLSIZE (virtual)", "CORVANTIDE GRANDE (virtual)"));
  ports.setPlugged(0, false);
  EXPECT_THAT(ports.inputNames(), ElementsAre("CORVANTIDE GRANDE (virtual)"));
}

// A unit that stops answering: the queue retries three times, then the
// communication error closes the ports and tells the main window.
TEST(VirtualPorts, SilentUnitEndsInTheCommunicationErrorAndDisconnect) {
  sim::VirtualUnit unit(optionsOf("FS:latency=1,bandwidth=1000000,mute=2"), sim::VirtualUnit::Clock::Manual);
  sim::VirtualMidiPorts ports({&unit});
  SysExLink link;
  Disconnects callback;
  std::vector<std::function<void()>> scheduled;
  MidiDeviceBase::Services services;
  int64_t now = 0;
  services.nowMs = [&] { return now; };
  services.sleepMs = [](int) {};
  services.runOnMessageThread = [&](std::function<void()> fn) { scheduled.push_back(std::move(fn)); };
  services.startWatchdog = false;
  MidiDeviceBase device(ports, link, &callback, services);
  std::vector<std::string> status;
  device.setStatusLine([&](const juce::String& text) { status.push_back(text.toStdString()); });
  ASSERT_TRUE(device.autoConnect());
  EXPECT_EQ(device.outputName(), "CORVANTIDE FULLSIZE (virtual)");

  auto runFor = [&](int ms) {
    for (int t = 0; t < ms; t += 100) {
      now += 100;
      unit.advanceTo(static_cast<double>(now));
      link.queue().tick(100);
    }
  };
  ASSERT_EQ(link.EncodeGetBankList(), 0);
  runFor(200);
  EXPECT_EQ(link.queue().queuedCount(), 0) << "the bank list was answered";
  EXPECT_EQ(device.lastActivityMs(), now) << "the answer counts as activity";

  ASSERT_EQ(link.EncodeGetPatchList(0), 0);
  runFor(25000);
  EXPECT_THAT(status, ElementsAre("Retry 1/3.", "Retry 2/3.", "Retry 3/3.",
                                  "Communication error, please check the connection and try again."));
  EXPECT_EQ(callback.count, 1);
  EXPECT_FALSE(device.isConnected());
  EXPECT_EQ(device.inputName(), "");
}

// Every thread at once: the unit's delivery thread as the MIDI input thread,
// the message thread, the watchdog, the reopen worker and the device watch.
TEST(VirtualPorts, ThreadsOfTheConnectionWorkTogether) {
  juce::ScopedJuceInitialiser_GUI juce;
  sim::VirtualUnit unit(optionsOf("GR:latency=1,bandwidth=1000000"), sim::VirtualUnit::Clock::RealTime);
  sim::VirtualMidiPorts ports({&unit});
  SysExLink link;
  struct Recipient : juce::MessageListener {
    void handleMessage(const juce::Message& message) override {
      codes.push_back(static_cast<const CommMessage&>(message).code);
    }
    std::vector<int> codes;
  } recipient;
  link.setRecipient(&recipient);
  Disconnects callback;
  auto services = MidiDeviceBase::realServices();
  services.sleepMs = [](int) {};  // the reopen delay is not what is tested here
  auto device = std::make_unique<MidiDeviceBase>(ports, link, &callback, services);
  DeviceChangeWatch watch(ports, [&] { device->checkAfterDeviceChange(); });
  watch.start();
  auto* messages = juce::MessageManager::getInstance();
  auto runUntil = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 600 && !done(); ++i) {
      messages->runDispatchLoopUntil(5);
      link.queue().tick(10);
    }
    return done();
  };

  ASSERT_TRUE(device->autoConnect());
  device->openPorts(0, 0);  // reopened on the worker
  ASSERT_TRUE(device->isConnected());
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(link.EncodeGetBankList(), 0);
    ASSERT_EQ(link.EncodeUpload(1, static_cast<uint8_t>(round)), 0);  // sliced answer, acknowledged slices
    ASSERT_EQ(link.EncodeGetHardwareVer(), 0);
  }
  ASSERT_TRUE(runUntil([&] { return recipient.codes.size() == 9; }));
  EXPECT_THAT(recipient.codes, Contains(RESP_GET_PATCH_CONTENT).Times(3));
  EXPECT_EQ(callback.count, 0);

  ports.setPlugged(0, false);
  EXPECT_TRUE(runUntil([&] { return callback.count > 0; })) << "the device watch notices the vanished unit";
  device.reset();
}

// The connection joined to the transfer engine as the program joins them
// (the link's fallback closes the progress dialog): the unit's bank names
// reach the listeners; an unanswered hardware-version request leaves queue
// and engine alike, the unit stays connected as edition 1 of unknown version,
// and a bank read queued behind that request goes on.
TEST(VirtualPorts, UnansweredHardwareVersionThroughTheTransferEngine) {
  EngineRig rig("GR:latency=1,mute=40");
  struct Listener : CorvaInfoWrapper {
    void bankListReceived(const juce::StringArray& names) override { banks = names; }
    void hardwareInfoReceived(int info) override { infos.push_back(info); }
    juce::StringArray banks;
    std::vector<int> infos;
  } listener;

  ASSERT_TRUE(rig.device.autoConnect());
  ASSERT_EQ(rig.engine.pendingList().size(), 2u);
  CorvaBank bank(5, rig.engine);
  rig.engine.openUnitBank(5, bank);
  rig.run(6000);
  EXPECT_EQ(listener.banks.size(), 23);
  EXPECT_THAT(listener.infos, ElementsAre(1 * 65536 + 0xFFFF));
  EXPECT_TRUE(rig.engine.idle());
  EXPECT_EQ(rig.sysex.queue().queuedCount(), 0);
  EXPECT_EQ(rig.callback.count, 0);
  EXPECT_TRUE(rig.device.isConnected());
  rig.unit.withUnit([&](sim::MidiUnit& u) {
    EXPECT_EQ(bank.getName(0), sim::recordName(u.memory().patches[5][0], sim::kNameOffset));
  });
}

// There is one unit-answered flag, the engine's, which the recovery wait
// reads: a new open of the ports clears it, so a wait after a reconnection
// never takes the old connection's answer for the unit having recovered.
TEST(VirtualPorts, OpeningThePortsAgainForgetsThatTheUnitAnswered) {
  EngineRig rig("FS:latency=1");
  ASSERT_TRUE(rig.device.autoConnect());
  rig.run(1000);
  ASSERT_TRUE(rig.engine.unitAnswered()) << "the hardware-version answer";
  rig.device.openPorts(0, 0);
  EXPECT_FALSE(rig.engine.unitAnswered());
}

// A unit that stops answering ends in the communication error, whose plain
// disconnect aborts the transfer. The leave-silence request that the abort
// posts cannot reach a unit that is gone; it must not wait in the queue and
// go out first on the next connection: engine and queue are both empty.
TEST(VirtualPorts, ACommunicationErrorLeavesNothingForTheNextConnection) {
  EngineRig rig("FS:latency=1,mute=4");

  ASSERT_TRUE(rig.device.autoConnect());
  rig.run(1000);
  CorvaDat file;
  rig.engine.readPatches(0, SlotSelection::range(0, 3), file, 0);
  rig.run(25000);
  ASSERT_TRUE(rig.sysex.queue().errorLatched());
  EXPECT_GE(rig.callback.count, 1);
  EXPECT_TRUE(rig.engine.idle());
  EXPECT_EQ(rig.sysex.queue().queuedCount(), 0) << "nothing is left to go out on the next connection";

  ASSERT_TRUE(rig.device.autoConnect());
  rig.engine.tick();
  ASSERT_NE(rig.sysex.queue().PeekQueue(), nullptr);
  EXPECT_EQ(rig.sysex.queue().PeekQueue()->code(), REQ_GET_BANK_LIST);
}

}  // namespace
}  // namespace corvantide::testkit

// SPDX-License-Identifier: GPL-3.0-or-later
// The manager's one connection, as the window and the command line use it:
// the options it takes, and what it tells its listener while a simulated
// unit is connected, answers and goes away, with every thread running.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <thread>

#include "manager/connection/ManagerConnection.h"
#include "manager/data/CorvaBank.h"
#include "manager_app/ManagerPorts.h"

namespace corvantide::testkit {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One row for takeConnectionOptions: the arguments, what must remain for the program once the
// options and their values are removed, the expected options, and the expected error.
struct OptionsCase {
  const char* label;
  std::vector<std::string> args;
  std::vector<std::string> rest;  // what is left for the program
  ConnectionOptions options;
  const char* error;  // empty: accepted
};

class Options : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(Options, AreTakenOutOfTheArguments) {
  const OptionsCase& c = GetParam();
  auto args = c.args;
  ConnectionOptions options;
  std::string error;
  // True must be returned exactly when no error is expected. After an error the test returns
  // early, so neither args nor options are compared.
  EXPECT_EQ(takeConnectionOptions(args, options, error), std::string(c.error).empty());
  EXPECT_EQ(error, c.error);
  if (!error.empty()) return;
  EXPECT_EQ(args, c.rest);
  EXPECT_EQ(options.unitOptions, c.options.unitOptions);
  EXPECT_EQ(options.port, c.options.port);
  EXPECT_EQ(options.tracePath, c.options.tracePath);
}

// Options may sit anywhere among the arguments: in VirtualWithStateAndTrace, --virtual and --trace
// are taken out with their values, leaving names and A. A flag with no value, and --virtual
// together with --port, are refused. Each instance is named by its label.
INSTANTIATE_TEST_SUITE_P(
    Cases, Options,
    ::testing::Values(
        OptionsCase{"None", {"info", "--json"}, {"info", "--json"}, {}, ""},
        OptionsCase{"VirtualWithStateAndTrace",
                    {"--virtual", "GR:state=/tmp/u", "names", "--trace", "t.jsonl", "A"},
                    {"names", "A"},
                    {"GR:state=/tmp/u", "", "t.jsonl"},
                    ""},
        OptionsCase{"Port", {"--port", "CORVANTIDE X"}, {}, {"", "CORVANTIDE X", ""}, ""},
        OptionsCase{"MissingValue", {"info", "--virtual"}, {}, {}, "--virtual needs a value"},
        OptionsCase{
            "Both", {"--virtual", "FS", "--port", "P"}, {}, {}, "give either --virtual or --port, not both"}),
    [](const auto& param) { return std::string(param.param.label); });

// What the listener was told, in order, and on which thread.
struct Events : ManagerConnection::Listener {
  void unitConnected() override { note("connected"); }
  void unitInfoChanged(const UnitInfo& info) override {
    note("info " + std::to_string(info.bankNames.size()) + " banks, edition " + std::to_string(info.edition));
  }
  void unitLost() override { note("lost"); }
  void note(std::string event) {
    // Every event must come on the message thread; one from another thread fails the test and
    // names the event.
    EXPECT_TRUE(juce::MessageManager::existsAndIsCurrentThread()) << event;
    events.push_back(std::move(event));
  }
  std::vector<std::string> events;
};

class Connection : public ::testing::Test {
 protected:
  // Pumps the message loop in 5 ms slices until done holds or limitMs has passed, then returns
  // done once more, so a timeout shows as false. The default 10000 ms allows at most 2000 slices.
  bool runUntil(const std::function<bool()>& done, int limitMs = 10000) {
    for (int waited = 0; waited < limitMs && !done(); waited += 5)
      juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    return done();
  }
  // The options' ports, as the programs prepare them, and the connection on
  // them.
  bool open(const ConnectionOptions& options, std::string& error) {
    // Options that are refused, such as an unknown edition, leave the connection unopened and the
    // reason in error.
    if (!ports.prepare(options, error)) return false;
    connection.open(ports.provider());
    return true;
  }

  // Declared first, so the message manager exists before the members below are built and is torn
  // down only after them.
  juce::ScopedJuceInitialiser_GUI juce_;
  Events listener;
  std::vector<std::string> status;
  ManagerPorts ports;
  // Status texts are collected through this callback. The connection holds listener by pointer;
  // since listener is declared earlier, it is destroyed after the connection.
  ManagerConnection connection{[this](const juce::String& text) { status.push_back(text.toStdString()); },
                               &listener};
};

TEST_F(Connection, ASimulatedUnitIsListedBesideTheSystemsPortsAndTellsWhoItIs) {
  std::string error;
  ASSERT_TRUE(open({.unitOptions = "GR:latency=1,version=1802"}, error)) << error;
  const auto outputs = ports.provider().outputNames();
  ASSERT_FALSE(outputs.empty());
  // The simulated unit is appended after whatever ports the system lists, so it is the last name.
  EXPECT_EQ(outputs.back(), "CORVANTIDE GRANDE (virtual)") << "after the system's ports";

  EXPECT_EQ(connection.connectTo("CORVANTIDE GRANDE (virtual)"), ManagerConnection::Opened::Yes);
  EXPECT_TRUE(connection.isConnected());
  EXPECT_EQ(connection.device().rememberedDeviceName(), "CORVANTIDE GRANDE (virtual)");
  // The info is reported twice: with edition -1 once the 23 bank names arrive, then with edition 3
  // once the hardware version is answered.
  ASSERT_TRUE(runUntil([&] { return connection.unitInfo().complete(); }));
  EXPECT_THAT(listener.events,
              ElementsAre("connected", "info 23 banks, edition -1", "info 23 banks, edition 3"));
  EXPECT_EQ(connection.unitInfo().firmwareVersion, 1802);
  EXPECT_TRUE(connection.isGrande());
  EXPECT_THAT(status, IsEmpty());
  // Waiting for the engine to go idle keeps the test from ending while requests are still queued.
  ASSERT_TRUE(runUntil([&] { return connection.engine().idle(); }));
}

TEST_F(Connection, TheDevicesDialogConnectsTheChosenPorts) {
  struct LastPorts : DeviceChooser {
    void choose(const DeviceChoice& offered, Chosen chosen) override {
      DeviceChoice choice = offered;
      // The last input and output are picked; since the simulated unit is listed after the
      // system's ports, this picks the unit.
      choice.input = static_cast<int>(offered.inputs.size()) - 1;
      choice.output = static_cast<int>(offered.outputs.size()) - 1;
      chosen(choice);
    }
  } chooser;
  std::string error;
  ASSERT_TRUE(open({.unitOptions = "WD:latency=1"}, error)) << error;
  std::vector<bool> done;
  connection.selectDevice(chooser, [&](bool connected) { done.push_back(connected); });
  // The chooser answers at once, so the result holds a single true before selectDevice returns.
  EXPECT_EQ(done, std::vector<bool>{true});
  EXPECT_EQ(connection.device().inputName(), "CORVANTIDE WANDERER (virtual)");
  ASSERT_TRUE(runUntil([&] { return connection.unitInfo().complete(); }));
  EXPECT_EQ(listener.events.front(), "connected");
  EXPECT_EQ(connection.unitInfo().edition, kWandererEdition);
  EXPECT_FALSE(connection.isGrande());
}

TEST_F(Connection, AUnitThatReportsABadEditionIsLost) {
  std::string error;
  // badedition=7 makes the simulated unit report an edition the connection does not accept.
  ASSERT_TRUE(open({.unitOptions = "FS:latency=1,badedition=7"}, error)) << error;
  ASSERT_TRUE(connection.autoConnect());
  ASSERT_TRUE(runUntil([&] { return !connection.isConnected(); }));
  EXPECT_THAT(listener.events, ElementsAre("connected", "info 8 banks, edition -1", "lost"));
  // The rejected edition shows up in the status line as kUnknownEditionText, not only as the lost
  // event.
  EXPECT_THAT(status, ElementsAre(kUnknownEditionText)) << "the status line says why";
  EXPECT_EQ(connection.unitInfo().edition, kNoEdition);
  EXPECT_EQ(connection.device().outputName(), "") << "the ports are closed";
}

TEST_F(Connection, NamesThatAreNotThereOpenNothing) {
  std::string error;
  ASSERT_TRUE(open({.unitOptions = "FS"}, error));
  // A name that matches no port fails on the input side, and the listener hears nothing.
  EXPECT_EQ(connection.connectTo("Nowhere"), ManagerConnection::Opened::NoInput);
  EXPECT_FALSE(connection.isConnected());
  EXPECT_THAT(listener.events, IsEmpty());
  ManagerPorts other;
  // The same ManagerPorts preparation refuses an edition code it does not know; the error lists
  // the accepted ones.
  EXPECT_FALSE(other.prepare({.unitOptions = "XX"}, error));
  EXPECT_EQ(error, "--virtual: unknown edition \"XX\" (FS, CP, WD or GR)");
}

// The cable is pulled while a bank's names come in over a slow cable: the
// command line gives up at once, the window keeps the transfer going.
class LossDuringTransfer : public Connection, public ::testing::WithParamInterface<bool> {};

TEST_P(LossDuringTransfer, IsIgnoredOnlyWhenAsked) {
  const bool ignore = GetParam();
  // Set before open, so the setting holds from the first connection onward.
  connection.setIgnoreLossDuringTransfer(ignore);
  std::string error;
  // bandwidth=1000 slows the transfer, so the progress dialog is still open when the unit is
  // unplugged.
  ASSERT_TRUE(open({.unitOptions = "FS:latency=1,bandwidth=1000"}, error)) << error;
  ASSERT_TRUE(connection.autoConnect());
  auto& engine = connection.engine();
  ASSERT_TRUE(runUntil([&] { return connection.unitInfo().complete() && engine.idle(); }));

  CorvaBank bank(0, connection.requests());
  engine.openUnitBank(0, bank);
  ASSERT_TRUE(runUntil([&] { return engine.transferState().dialogOpen(); }));
  ports.virtualPorts()->setPlugged(0, false);
  // At most 1.5 s. When the loss is ignored the wait runs out as expected, so its result is not
  // asserted.
  runUntil([&] { return !connection.isConnected(); }, 1500);
  EXPECT_EQ(connection.isConnected(), ignore);
  // When the loss is ignored, the last event is still the info from connecting; otherwise it is
  // lost.
  EXPECT_EQ(listener.events.back(), ignore ? "info 8 banks, edition 1" : "lost");
  // Why, once the connection has ended; nothing while it goes on.
  const bool said = std::find(status.begin(), status.end(), loss::kPortsGone) != status.end();
  EXPECT_EQ(said, !ignore);
  // Clears the transfer left running in the ignored case before the fixture is torn down.
  engine.clear();
}

INSTANTIATE_TEST_SUITE_P(Window, LossDuringTransfer, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "Ignored" : "Lost"; });

TEST_F(Connection, StatusTextsFromAnyThreadReachTheStatusLineOnTheMessageThread) {
  std::thread worker([&] { connection.showStatusMessage("from a worker"); });
  worker.join();
  // A text from another thread is posted to the message loop, so nothing is shown until the loop
  // runs.
  EXPECT_THAT(status, IsEmpty()) << "posted, not shown on the worker";
  connection.showStatusMessage("from the message thread");
  // On the message thread the text is shown at once, so it arrives ahead of the worker's earlier
  // text.
  EXPECT_THAT(status, ElementsAre("from the message thread"));
  ASSERT_TRUE(runUntil([&] { return status.size() == 2; }));
  EXPECT_EQ(status.back(), "from a worker");
}

}  // namespace
}  // namespace corvantide::testkit

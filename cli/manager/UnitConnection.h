#pragma once
// The connection every unit command works through: the MIDI ports (the
// system's, plus a simulated unit for --virtual), the manager's connection
// object on them, JUCE's message loop that carries the link's traffic, and
// what the unit said about itself.
//
//   UnitConnection unit(io);
//   if (!unit.connect(options)) return kExitFailed;   // message already printed
//   ... post requests, then unit.waitFor([&] { return done; }) ...
//
// A lost unit (communication error, vanished port, watchdog) ends every wait
// with false; the reason has been printed on the error stream by then.
#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cli/manager/ManagerCli.h"
#include "manager/link/CorvaInfoWrapper.h"
#include "manager/link/DeviceChangeWatch.h"
#include "manager/link/MidiDeviceBase.h"
#include "manager/link/MsgProc.h"
#include "manager/link/TracingMidiPorts.h"
#include "manager/link/TransferEngineLink.h"
#include "manager/midi/JuceMidiPorts.h"
#include "sim/midiports/VirtualMidiPorts.h"
#include "trace/WireTrace.h"

namespace corvantide::cli {

// --virtual EDITION[:options] or --port NAME; neither: the automatic choice.
// --trace FILE records every system-exclusive message on the unit's ports.
struct ConnectionOptions {
  std::string unitOptions{};
  std::string port{};
  std::string tracePath{};
};

// Takes the connection options and their values out of args. False with a
// message when a value is missing or both are given.
bool takeConnectionOptions(Args& args, ConnectionOptions& options, std::string& error);
// Takes a flag such as --json out of args; whether it was there.
bool takeFlag(Args& args, const char* flag);

class UnitConnection : private device_callback, private CorvaInfoWrapper {
 public:
  explicit UnitConnection(CliStreams& io);
  ~UnitConnection() override;
  UnitConnection(const UnitConnection&) = delete;
  UnitConnection& operator=(const UnitConnection&) = delete;

  // The ports without connecting (for listing): false with a message when
  // the simulated unit's options are wrong or the trace cannot be written.
  bool preparePorts(const ConnectionOptions& options);
  MidiPortProvider& ports() { return ports_; }

  // Prepares the ports, opens the unit's pair and waits until the unit has
  // told its bank names and firmware version.
  bool connect(const ConnectionOptions& options);
  // Runs the message loop until done() holds; false when the unit is lost.
  bool waitFor(const std::function<bool()>& done);
  // The transfer engine, for BankDatManager and the backup's sequences.
  MsgProc& engine();
  UnitRequests& requests();
  // Runs the message loop until the engine has nothing left to send or to
  // wait for; false when the unit is lost.
  bool waitUntilIdle();

  MidiDeviceBase& device() { return *device_; }
  // The simulated unit behind --virtual (none for real ports).
  sim::VirtualUnit* virtualUnit() { return virtualUnit_.get(); }
  int edition() const { return edition_; }
  int firmwareVersion() const { return version_; }
  const juce::StringArray& bankNames() const { return bankNames_; }
  bool isGrande() const;

 private:
  void onDisconnect() override;
  void bankListReceived(const juce::StringArray& names) override;
  void hardwareInfoReceived(int info) override;
  bool openByName(const std::string& name);
  void pump(int ms);

  CliStreams& io_;
  juce::ScopedJuceInitialiser_GUI juce_;
  JuceMidiPorts systemPorts_;
  std::unique_ptr<sim::VirtualUnit> virtualUnit_;
  std::unique_ptr<sim::VirtualMidiPorts> virtualPorts_;
  // Declared before the ports and the device so that it outlives them: closing
  // a port still writes to the trace.
  std::unique_ptr<WireTrace> trace_;
  std::vector<std::unique_ptr<TracingMidiPorts>> tracedPorts_;
  CombinedMidiPorts ports_{{&systemPorts_}};
  std::unique_ptr<MidiDeviceBase> device_;
  std::unique_ptr<TransferEngineLink> engineLink_;
  std::unique_ptr<DeviceChangeWatch> watch_;
  bool lost_ = false;
  bool haveBankList_ = false;
  bool haveHardwareInfo_ = false;
  juce::StringArray bankNames_;
  int edition_ = -1;
  int version_ = 0xFFFF;
};

}  // namespace corvantide::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The manager's connection as every unit command uses it: it prints what
// happens on the error stream and runs JUCE's message loop until what the
// command waits for has come.
//
//   UnitConnection unit(io);
//   if (!unit.connect(options)) return kExitFailed;   // message already printed
//   ... post requests, then unit.waitFor([&] { return done; }) ...
//
// A lost unit (communication error, vanished port, watchdog) ends every wait
// with false; the reason has been printed on the error stream by then.
#include <juce_events/juce_events.h>

#include <functional>
#include <string>

#include "cli/manager/ManagerCli.h"
#include "manager/connection/ManagerConnection.h"
#include "manager_app/ManagerPorts.h"

namespace corvantide::cli {

// Takes a flag such as --json out of args; whether it was there.
bool takeFlag(Args& args, const char* flag);

class UnitConnection : private ManagerConnection::Listener {
 public:
  explicit UnitConnection(CliStreams& io);
  UnitConnection(const UnitConnection&) = delete;
  UnitConnection& operator=(const UnitConnection&) = delete;

  // Prepares the ports, opens the unit's pair and waits until the unit has
  // told its bank names and firmware version (and the progress of that
  // greeting is over).
  bool connect(const ConnectionOptions& options);
  // Runs the message loop until done() holds; false when the unit is lost.
  bool waitFor(const std::function<bool()>& done);
  // Runs the message loop until the engine has nothing left to send or to
  // wait for; false when the unit is lost.
  bool waitUntilIdle();
  // Runs the transfer the engine has been given with its progress bar on the
  // error stream, until nothing is left; Ctrl+C cancels as the dialog's
  // button does (the rest is dropped and the unit leaves its silent mode).
  // False when the unit was lost or the transfer cancelled, after saying so.
  bool runTransfer();
  // Waits until the backup file holds what the backup has read.
  void finishBackupWrites() { connection_.finishBackupWrites(); }

  // The transfer engine, for BankDatManager and the backup's sequences.
  MsgProc& engine() { return connection_.engine(); }
  UnitRequests& requests() { return connection_.requests(); }
  MidiDeviceBase& device() { return connection_.device(); }
  // The simulated unit behind --virtual (none for real ports).
  sim::VirtualUnit* virtualUnit() { return ports_.virtualUnit(); }
  int edition() const { return connection_.unitInfo().edition; }
  int firmwareVersion() const { return connection_.unitInfo().firmwareVersion; }
  const juce::StringArray& bankNames() const { return connection_.unitInfo().bankNames; }
  bool isGrande() const { return connection_.isGrande(); }

 private:
  void unitLost() override;
  bool openByName(const std::string& name);
  void pump(int ms);

  CliStreams& io_;
  juce::ScopedJuceInitialiser_GUI juce_;
  // The ports and the simulated unit outlive the connection on them.
  ManagerPorts ports_;
  ManagerConnection connection_;
  bool lost_ = false;
};

}  // namespace corvantide::cli

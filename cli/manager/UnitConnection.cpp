// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/manager/UnitConnection.h"

#include <algorithm>
#include <ostream>

#include "cli/common/Terminal.h"
#include "cli/manager/TerminalTransferView.h"
#include "manager/connection/FirmwareVersion.h"

namespace corvantide::cli {

// Only the first match is removed, so a flag given twice leaves its second copy in args.
bool takeFlag(Args& args, const char* flag) {
  const auto it = std::find(args.begin(), args.end(), flag);
  if (it == args.end()) return false;
  args.erase(it);
  return true;
}

// The connection's message callback prints each text on the error stream, and the object itself is
// handed to the connection as its listener, which is how unitLost reaches it.
UnitConnection::UnitConnection(CliStreams& io)
    : io_(io), connection_([this](const juce::String& text) { io_.err << text << "\n"; }, this) {}

bool UnitConnection::connect(const ConnectionOptions& options) {
  std::string error;
  if (!ports_.prepare(options, error)) {
    io_.err << error << "\n";
    return false;
  }
  // The connection is opened on the prepared ports' provider before any port is chosen.
  connection_.open(ports_.provider());
  auto* unit = ports_.virtualUnit();
  // A simulated unit supplies its own port name; otherwise the --port name is used, and an empty
  // name means searching the MIDI ports.
  const std::string name = unit != nullptr ? unit->portName() : options.port;
  if (name.empty()) {
    io_.err << "looking for a unit among the MIDI ports\n";
    if (!connection_.autoConnect()) {
      // A short run of the message loop lets queued messages explaining the failure print before
      // the summary line.
      pump(10);  // shows why a port did not open
      io_.err << "no unit found: no MIDI port has \"" << MidiDeviceBase::kDeviceWord
              << "\" in its name (list them with `ports`, choose one with --port)\n";
      return false;
    }
  } else if (!openByName(name)) {
    return false;
  }
  io_.err << "connected to " << device().outputName() << ", asking the unit who it is\n";
  // The greeting has its own progress; it is over before a command starts.
  if (!waitFor(
          [this] { return connection_.unitInfo().complete() && !engine().transferState().dialogOpen(); }))
    return false;
  io_.err << "unit: edition " << edition() << ", firmware "
          << formatFirmwareVersion(firmwareVersion(), edition()) << "\n";
  return true;
}

bool UnitConnection::openByName(const std::string& name) {
  const auto opened = connection_.connectTo(name);
  // NoInput and NoOutput mean no port has that name, so nothing was opened; Failed means the ports
  // were found but would not open.
  if (opened == ManagerConnection::Opened::NoInput || opened == ManagerConnection::Opened::NoOutput) {
    io_.err << "no MIDI " << (opened == ManagerConnection::Opened::NoInput ? "input" : "output")
            << " port named \"" << name << "\" (list them with `ports`)\n";
    return false;
  }
  // Said after the fact: nothing is shown while the ports open.
  io_.err << "opening " << name << "\n";
  if (opened == ManagerConnection::Opened::Failed) {
    pump(10);
    io_.err << "cannot open the MIDI ports of \"" << name << "\"\n";
    return false;
  }
  return true;
}

// Pumps in 5 ms steps and checks lost_ before done() each round; unitLost sets lost_ during
// pumping, so a lost unit ends the wait with false even if done() never holds.
bool UnitConnection::waitFor(const std::function<bool()>& done) {
  while (!lost_ && !done()) pump(5);
  return !lost_;
}

bool UnitConnection::waitUntilIdle() {
  return waitFor([this] { return engine().idle(); });
}

bool UnitConnection::runTransfer() {
  auto& state = engine().transferState();
  TerminalTransferView view(io_.err, IsTerminal(StandardStream::Err));
  bool cancelled = false;
  bool recoveryFailed = false;
  state.setView(&view);
  // The connection's own callbacks are saved here and put back after the wait, so the status and
  // disconnect handlers below apply only during this transfer.
  const TransferCallbacks connectionCallbacks = state.callbacks();
  TransferCallbacks callbacks;
  callbacks.showStatusMessage = [this](const juce::String& text) { io_.err << "\n" << text << "\n"; };
  // A disconnect reported by the transfer state counts as a failed recovery and ends the wait,
  // instead of waiting for an idle engine that will not come.
  callbacks.onDisconnect = [&recoveryFailed] { recoveryFailed = true; };
  state.setCallbacks(callbacks);
  InterruptCatcher interrupts;
  // Nothing is outstanding before the first tick has opened the dialog.
  const bool ok = waitFor([&] {
    // Ctrl+C cancels only while the view shows a cancel button; otherwise it is reported and the
    // transfer goes on.
    if (interrupts.takeInterrupt()) {
      if (view.cancelVisible()) {
        cancelled = true;
        state.cancelPressed();
      } else {
        io_.err << "\nthe unit is busy and cannot be interrupted now\n";
      }
    }
    // Requiring the dialog to be closed as well keeps the wait going before the first tick has
    // opened it.
    return recoveryFailed || (engine().idle() && !state.dialogOpen());
  });
  state.setCallbacks(connectionCallbacks);
  state.setView(nullptr);
  if (recoveryFailed) io_.err << "the unit did not recover after the cancel\n";
  if (cancelled && ok && !recoveryFailed) io_.err << "cancelled\n";
  // True only when the unit stayed, nothing was cancelled and no recovery failed; "cancelled" is
  // printed only when the unit was not lost.
  return ok && !cancelled && !recoveryFailed;
}

void UnitConnection::pump(int ms) {
  juce::MessageManager::getInstance()->runDispatchLoopUntil(ms);
}

// Called by the connection; the flag makes the current and every later waitFor return false.
void UnitConnection::unitLost() {
  lost_ = true;
  io_.err << "the unit is gone: connection closed\n";
}

}  // namespace corvantide::cli

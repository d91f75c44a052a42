// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Joins the MIDI connection and the transfer engine for as long as it lives:
// the connection posts its unit-information requests to the engine, the
// engine tells the unit-information listeners, an open of the ports clears
// the engine's unit-answered flag (the one there is), a dropped hardware-version request leaves both (its
// progress dialog closes, the requests behind it go on), and the
// connection's disconnect closes the progress dialog with the abort state.
#include <functional>

namespace corvantide {

class MidiDeviceBase;
class MsgProc;

class TransferEngineLink {
 public:
  // tuningStored: told after each tuning table the unit sent (the backup).
  TransferEngineLink(MidiDeviceBase& device, MsgProc& engine, std::function<void()> tuningStored = {});
  ~TransferEngineLink();
  TransferEngineLink(const TransferEngineLink&) = delete;
  TransferEngineLink& operator=(const TransferEngineLink&) = delete;

 private:
  MidiDeviceBase& device_;
  MsgProc& engine_;
};

}  // namespace corvantide

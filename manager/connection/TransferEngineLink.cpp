// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/connection/TransferEngineLink.h"

#include "manager/connection/CorvaInfoWrapper.h"
#include "manager/connection/MidiDeviceBase.h"
#include "manager/engine/MsgProc.h"

namespace corvantide {

TransferEngineLink::TransferEngineLink(MidiDeviceBase& device, MsgProc& engine,
                                       std::function<void()> tuningStored)
    : device_(device), engine_(engine) {
  // Each lambda holds the engine by reference, so the destructor empties every one of them before
  // the engine can go.
  device.setRequestPoster([&engine](CommMessage* request) { engine.post(request); });
  device.setHardwareVersionDropped([&engine] { engine.hardwareVersionDropped(); });
  device.setProgressAbort([&engine] { engine.transferState().abort(); });
  device.setProgressClose([&engine] { engine.transferState().dismissDialog(); });
  device.setPortsOpening([&engine] { engine.forgetUnitAnswer(); });
  // Bank lists and hardware info go straight to CorvaInfoWrapper's static notifiers. tuningStored
  // may be empty.
  EngineCallbacks callbacks;
  callbacks.bankListReceived = [](const juce::StringArray& names) {
    CorvaInfoWrapper::notifyBankList(names);
  };
  callbacks.hardwareInfoReceived = [](int info) { CorvaInfoWrapper::notifyHardwareInfo(info); };
  callbacks.tuningStored = std::move(tuningStored);
  engine.setCallbacks(std::move(callbacks));
}

// Undoes the constructor, starting with the engine, so afterwards neither side calls into the
// other. The device's status line and remembered-name listener are left as they were.
TransferEngineLink::~TransferEngineLink() {
  engine_.setCallbacks({});
  device_.setRequestPoster({});
  device_.setHardwareVersionDropped({});
  device_.setProgressAbort({});
  device_.setProgressClose({});
  device_.setPortsOpening({});
}

}  // namespace corvantide

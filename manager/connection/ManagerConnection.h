// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The manager's one connection to the unit, for the main window and the
// command line alike: on the ports the program gives it (manager_app/
// chooses them), the MIDI connection, its link to the
// transfer engine, the device-change watch, the status line and what the
// unit said about itself.
//
// Nothing here waits. What happens is told to the listener on the message
// thread: the unit was connected, its information arrived, it was lost. A
// window reacts to these; the command line runs JUCE's message loop until
// the one it waits for has come (cli/manager/UnitConnection).
//
//   ManagerConnection connection(statusLine, &listener);
//   connection.open(ports);                         // once, before any port opens
//   connection.autoConnect();                       // or connectTo(name)
//   ... listener.unitInfoChanged(info) once info.complete() ...
//
// Threads: everything on the message thread, except showStatusMessage, which
// any thread may call.
#include <functional>
#include <memory>
#include <string>

#include "manager/connection/CorvaInfoWrapper.h"
#include "manager/connection/DeviceChangeWatch.h"
#include "manager/connection/FirmwareVersion.h"
#include "manager/connection/MidiDeviceBase.h"
#include "manager/connection/MidiPorts.h"
#include "manager/connection/TransferEngineLink.h"
#include "manager/data/StatusLine.h"
#include "manager/engine/BackupWriter.h"
#include "manager/engine/MsgProc.h"
#include "manager/wire/MessageThread.h"
#include "manager/wire/UnitEdition.h"

namespace corvantide {

// What the unit said about itself since it was connected.
struct UnitInfo {
  juce::StringArray bankNames;
  int edition = kNoEdition;
  int firmwareVersion = kUnknownFirmwareVersion;
  bool haveBankList = false;
  bool haveHardwareInfo = false;

  bool complete() const { return haveBankList && haveHardwareInfo; }
};

class ManagerConnection : private device_callback, private CorvaInfoWrapper {
 public:
  // Told on the message thread.
  class Listener {
   public:
    virtual ~Listener() = default;
    // The unit's ports are open and the unit was asked who it is.
    virtual void unitConnected() {}
    // Its bank names or its edition and firmware version arrived.
    virtual void unitInfoChanged(const UnitInfo& info) { juce::ignoreUnused(info); }
    // The unit is gone: its ports are closed.
    virtual void unitLost() {}
  };

  // Why connectTo did not connect.
  enum class Opened { Yes, NoInput, NoOutput, Failed };

  // statusLine is called on the message thread; the listener, when given,
  // must outlive the connection.
  explicit ManagerConnection(StatusLine statusLine, Listener* listener = nullptr,
                             PostToMessageThread post = juceMessageThread());
  ~ManagerConnection() override;
  ManagerConnection(const ManagerConnection&) = delete;
  ManagerConnection& operator=(const ManagerConnection&) = delete;

  // Starts the connection's services (MIDI connection, engine link, device
  // watch) on the ports, which outlive the connection; call once.
  void open(MidiPortProvider& ports);
  // Where a failure that must stay on screen goes (the window's box); the
  // status line when none is set.
  void setProblemReport(StatusLine report) { problemReport_ = std::move(report); }

  // The remembered name first, else the last port with the device word.
  bool autoConnect();
  // The input and the output port of that name.
  Opened connectTo(const std::string& name);
  // The "Select MIDI Device" dialog: on OK the chosen ports. `done` follows
  // the dialog's answer in every case, with whether the unit is connected
  // (the connection panel's onConnectionChanged).
  void selectDevice(DeviceChooser& chooser, std::function<void(bool connected)> done = {});

  // The main window's rule: a loss noticed while the transfer dialog is open
  // and not being cancelled is ignored (the transfer ends by itself). Off for
  // the command line, which ends its wait at once.
  void setIgnoreLossDuringTransfer(bool ignore) { ignoreLossDuringTransfer_ = ignore; }
  // The main window's rule: a backup file that cannot be written is told in
  // the status line, once per backup. Off for the command line, which says
  // so itself when the backup is over.
  void setReportBackupWriteFailures(bool report);
  // The backup file is written on a thread of its own: this waits until it
  // holds what the backup has read so far, and BackupImage::lastWriteOk then
  // tells how its last writing went. A closing connection does it too.
  void finishBackupWrites() { backupWriter_.finish(); }
  // Reads a backup file on that thread (BackupWriter::readFile).
  void readBackupFile(const std::string& path, BackupFileRead read) {
    backupWriter_.readFile(path, std::move(read));
  }

  // Any thread: shown in the status line on the message thread.
  void showStatusMessage(const juce::String& text);

  MidiDeviceBase& device() { return *device_; }
  // The process-wide transfer engine the connection is linked to.
  MsgProc& engine();
  UnitRequests& requests() { return engine(); }

  bool isConnected() const { return connected_; }
  const UnitInfo& unitInfo() const { return info_; }
  // Edition 3, or an output port with "GRANDE" in its name: multi banks.
  bool isGrande() const;

 private:
  void connected();
  void onDisconnect() override;
  void onLost(const juce::String& why) override;
  void bankListReceived(const juce::StringArray& names) override;
  void hardwareInfoReceived(int info) override;
  template <typename Call>
  void tell(Call call);

  StatusLine statusLine_;
  StatusLine problemReport_;
  Listener* listener_;
  MidiPortProvider* ports_ = nullptr;
  std::unique_ptr<MidiDeviceBase> device_;
  std::unique_ptr<TransferEngineLink> engineLink_;
  std::unique_ptr<DeviceChangeWatch> watch_;
  bool ignoreLossDuringTransfer_ = false;
  bool connected_ = false;
  UnitInfo info_;
  MessageThreadCalls<ManagerConnection> calls_;
  BackupWriter backupWriter_;
};

}  // namespace corvantide

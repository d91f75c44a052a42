// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The manager's connection to the unit: one MIDI input and one MIDI output
// port, chosen by name (automatically or by the user), the unit's frames
// handed to the queue, and the ways a lost unit is noticed (watchdog,
// device-list changes, the queue's communication error).
//
// Threads: everything but the input callback and the watchdog runs on the
// message thread. The input callback runs on the port's input thread; the
// watchdog and the reopen worker are threads of their own. What they need
// done on the message thread is posted there (Services::runOnMessageThread).
#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "manager/connection/MidiPorts.h"
#include "manager/data/StatusLine.h"
#include "manager/wire/LinkCallbacks.h"
#include "manager/wire/MessageThread.h"

namespace corvantide {

class CommMessage;
class SysExLink;

// The main window's side: what to do when the unit is gone.
class device_callback {
 public:
  virtual ~device_callback() = default;
  virtual void onDisconnect() = 0;
  // The same for a loss that nothing else has explained: the status line
  // says why once the connection really ends.
  virtual void onLost(const juce::String& why) {
    juce::ignoreUnused(why);
    onDisconnect();
  }
};

// Why a connection ended, where no other message says it.
namespace loss {
inline constexpr const char* kHeldUp =
    "Connection to Corvantide closed: the computer slept or the manager was held up for more than 5 seconds.";
inline constexpr const char* kPortsGone = "Connection to Corvantide closed: its MIDI ports are gone.";
inline constexpr const char* kNoRecovery =
    "Connection to Corvantide closed: it did not leave its transfer mode within 30 seconds.";
}  // namespace loss

// The "Select MIDI Device" dialog's content: the current port lists and the
// open ports' indices (-1: none), then the user's choice.
struct DeviceChoice {
  static constexpr const char* kTitle = "Select MIDI Device";
  static constexpr const char* kInputName = "MIDIInput";
  static constexpr const char* kInputLabel = "MIDI Input";
  static constexpr const char* kOutputName = "MIDIOutput";
  static constexpr const char* kOutputLabel = "MIDI Output";
  static constexpr const char* kOk = "OK";
  std::vector<std::string> inputs;
  std::vector<std::string> outputs;
  int input = -1;
  int output = -1;
};

// The dialog, asked on the message thread. It answers through `chosen`, on
// the message thread, at once or later: the choice for OK, none when the
// dialog was closed any other way.
class DeviceChooser {
 public:
  using Chosen = std::function<void(std::optional<DeviceChoice> choice)>;
  virtual ~DeviceChooser() = default;
  virtual void choose(const DeviceChoice& offered, Chosen chosen) = 0;
};

// Milliseconds since an arbitrary start: the clock goes on while the
// computer sleeps and never jumps when the time of day is set.
int64_t wakeClockMs();

class MidiDeviceBase {
 public:
  static constexpr const char* kDeviceWord = "CORVANTIDE";
  static constexpr int kReopenDelayMs = 500;
  static constexpr int kWatchdogPeriodMs = 200;
  static constexpr int kWatchdogLimitMs = 5000;

  // What the connection needs from its surroundings; tests replace the
  // clock, the sleep and the message thread.
  struct Services {
    // Milliseconds on a clock that goes on while the computer sleeps but
    // never jumps with the time of day (the watchdog's measure).
    std::function<int64_t()> nowMs;
    std::function<void(int ms)> sleepMs;  // the reopen worker's wait
    PostToMessageThread runOnMessageThread;
    bool startWatchdog = true;
  };
  static Services realServices();

  // Installs its callbacks into the link's queue; the link must outlive it.
  MidiDeviceBase(MidiPortProvider& ports, SysExLink& link, device_callback* callback,
                 Services services = realServices());
  ~MidiDeviceBase();
  MidiDeviceBase(const MidiDeviceBase&) = delete;
  MidiDeviceBase& operator=(const MidiDeviceBase&) = delete;

  // Wiring, before the first connection.
  using RequestPoster = std::function<void(CommMessage* request)>;
  void setRequestPoster(RequestPoster poster) { poster_ = std::move(poster); }
  void setStatusLine(StatusLine statusLine) { statusLine_ = std::move(statusLine); }
  // Closes the transfer progress dialog with the abort state.
  void setProgressAbort(std::function<void()> abort) { progressAbort_ = std::move(abort); }
  // Closes the transfer progress dialog and lets what is outstanding go on.
  void setProgressClose(std::function<void()> close) { progressClose_ = std::move(close); }
  // Told on every open: the unit has not answered the new ports yet (the
  // transfer engine keeps the unit-answered flag).
  void setPortsOpening(std::function<void()> opening) { portsOpening_ = std::move(opening); }
  // The queue dropped an unanswered hardware-version request; the transfer
  // engine drops its copy here.
  void setHardwareVersionDropped(std::function<void()> dropped) {
    hardwareVersionDropped_ = std::move(dropped);
  }
  // The remembered device name (the settings file keeps it); changed is told
  // every new name.
  void setRememberedDeviceName(std::string name) { rememberedName_ = std::move(name); }
  const std::string& rememberedDeviceName() const { return rememberedName_; }
  void setRememberedNameChanged(std::function<void(const std::string&)> changed) {
    rememberedNameChanged_ = std::move(changed);
  }

  // The remembered name first, else the last name containing the device
  // word, for inputs and outputs alike; opens them and, once connected,
  // requests the unit's information. Returns whether it connected.
  bool autoConnect();
  // Asks the chooser; on OK opens the chosen ports and, once connected,
  // requests the unit's information. `done` is told whether the dialog
  // connected the unit (nothing when the device is gone by the answer).
  void selectDeviceDialog(DeviceChooser& chooser, std::function<void(bool connected)> done = {});
  void openPorts(int inputIndex, int outputIndex);
  void closePorts();
  // Both ports open and the output still among the system's outputs.
  bool isConnected();
  std::string inputName() const;
  std::string outputName() const;

  void requestUnitInfo();
  // The unit did not answer its hardware-version request.
  void hardwareVersionFallback();
  // Close the progress dialog, the ports, and tell the main window (with
  // why, when nothing else has said it).
  void plainDisconnect(const juce::String& why = {});
  // The device list changed 500 ms ago: a unit that went away disconnects.
  void checkAfterDeviceChange();
  // One pass of the watchdog (the thread runs it every 200 ms).
  void watchdogPass();
  // The input port's callback.
  void handleIncomingMidi(const uint8_t* message, size_t size);

  int64_t lastActivityMs() const { return lastActivityMs_.load(); }

 private:
  struct OpenedPorts {
    std::unique_ptr<MidiInputPort> input;
    std::unique_ptr<MidiOutputPort> output;
  };

  OpenedPorts openNow(int inputIndex, int outputIndex);
  OpenedPorts takePorts();
  void connectAndRemember(const std::string& inputName);
  bool openChoice(const std::optional<DeviceChoice>& choice);
  void notifyDisconnect(const juce::String& why = {});
  void showStatus(const juce::String& text);
  void runWatchdog();

  MidiPortProvider& ports_;
  SysExLink& link_;
  device_callback* callback_;
  Services services_;
  RequestPoster poster_;
  StatusLine statusLine_;
  std::function<void()> progressAbort_;
  std::function<void()> progressClose_;
  std::function<void()> portsOpening_;
  std::function<void()> hardwareVersionDropped_;
  std::function<void(const std::string&)> rememberedNameChanged_;
  std::string rememberedName_;

  mutable std::mutex portLock_;
  std::unique_ptr<MidiOutputPort> output_;
  std::unique_ptr<MidiInputPort> input_;
  std::string outputName_;
  std::string inputName_;

  std::atomic<int64_t> lastActivityMs_{0};

  std::mutex watchdogLock_;
  std::condition_variable watchdogWake_;
  bool stopWatchdog_ = false;
  std::thread watchdog_;

  // The device chooser's answer reaches the device only while it exists.
  JUCE_DECLARE_WEAK_REFERENCEABLE(MidiDeviceBase)
  // After services_, whose poster it takes.
  MessageThreadCalls<MidiDeviceBase> calls_{*this, services_.runOnMessageThread};
};

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/connection/MidiDeviceBase.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <ctime>

#include "manager/connection/CorvaInfoWrapper.h"
#include "manager/connection/FirmwareVersion.h"
#include "manager/protocol/Requests.h"
#include "manager/protocol/SysExLink.h"
#include "manager/wire/UnitEdition.h"

namespace corvantide {
namespace {

// The remembered name ends the walk at once; otherwise the last name with
// the device word wins.
int choosePort(const std::vector<std::string>& names, const std::string& remembered) {
  // With no remembered name and the device word at indexes 0 and 2, found ends at 2; a remembered
  // name equal to index 1 returns 1 at once, and an empty remembered name never matches.
  int found = -1;
  for (size_t i = 0; i < names.size(); ++i) {
    if (!remembered.empty() && names[i] == remembered) return static_cast<int>(i);
    if (names[i].find(MidiDeviceBase::kDeviceWord) != std::string::npos) found = static_cast<int>(i);
  }
  return found;
}

// An empty name, which a closed port has, matches nothing, so the dialog then preselects no port.
int indexOf(const std::vector<std::string>& names, const std::string& name) {
  if (name.empty()) return -1;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

// Milliseconds on a clock that keeps counting through a sleep where the platform offers one, so
// the watchdog sees the gap; only differences between readings mean anything.
int64_t wakeClockMs() {
  // Linux: the monotonic clock stops while the computer sleeps, the boot
  // clock does not. macOS: the monotonic clock goes on through a sleep.
  // Windows: the steady clock (the performance counter) does.
#if defined(CLOCK_BOOTTIME) || defined(CLOCK_MONOTONIC)
#if defined(CLOCK_BOOTTIME)
  constexpr clockid_t kClock = CLOCK_BOOTTIME;
#else
  constexpr clockid_t kClock = CLOCK_MONOTONIC;
#endif
  timespec now{};
  clock_gettime(kClock, &now);
  // Seconds to milliseconds plus nanoseconds cut to whole milliseconds: 12 s and 345678901 ns give
  // 12345.
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
#else
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
#endif
}

// The wake clock, a blocking sleep and JUCE's message thread; startWatchdog is not set here.
MidiDeviceBase::Services MidiDeviceBase::realServices() {
  Services services;
  services.nowMs = [] { return wakeClockMs(); };
  services.sleepMs = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  services.runOnMessageThread = juceMessageThread();
  return services;
}

MidiDeviceBase::MidiDeviceBase(MidiPortProvider& ports, SysExLink& link, device_callback* callback,
                               Services services)
    : ports_(ports), link_(link), callback_(callback), services_(std::move(services)) {
  // Starts the activity time now, so the watchdog's first pass measures from construction.
  lastActivityMs_ = services_.nowMs();
  // The queue calls these on the message thread while they are installed;
  // the destructor takes them out again.
  LinkCallbacks callbacks;
  callbacks.showStatusMessage = [this](const juce::String& text) { showStatus(text); };
  // This path reports a loss with no reason, so the callback gets onDisconnect.
  callbacks.closePortsAndNotify = [this] {
    closePorts();
    notifyDisconnect();
  };
  callbacks.plainDisconnect = [this] { plainDisconnect(); };
  callbacks.hardwareVersionFallback = [this] { hardwareVersionFallback(); };
  link_.queue().setCallbacks(std::move(callbacks));
  // The thread starts last, after every member it reads is set.
  if (services_.startWatchdog) watchdog_ = std::thread([this] { runWatchdog(); });
}

MidiDeviceBase::~MidiDeviceBase() {
  {
    // The stop flag is set under the lock the watchdog waits with, so the wake-up cannot fall
    // between its check and its wait.
    std::lock_guard<std::mutex> guard(watchdogLock_);
    stopWatchdog_ = true;
  }
  watchdogWake_.notify_all();
  // Joined before the ports close and the queue's callbacks are removed, so no pass runs against
  // them.
  if (watchdog_.joinable()) watchdog_.join();
  closePorts();
  // The queue stops calling into this object, which is about to go.
  link_.queue().setCallbacks({});
}

// Input and output are chosen separately by the same rule, so their names may differ; the input's
// name is the one remembered.
bool MidiDeviceBase::autoConnect() {
  const auto inputs = ports_.inputNames();
  const auto outputs = ports_.outputNames();
  const int input = choosePort(inputs, rememberedName_);
  const int output = choosePort(outputs, rememberedName_);
  // Without both a matching input and output nothing is opened, and the current ports stay as they
  // are.
  if (input < 0 || output < 0) return false;
  openPorts(input, output);
  if (!isConnected()) return false;
  connectAndRemember(inputs[static_cast<size_t>(input)]);
  return true;
}

// The current ports are preselected when their names are still listed; otherwise the index is -1.
void MidiDeviceBase::selectDeviceDialog(DeviceChooser& chooser, std::function<void(bool connected)> done) {
  DeviceChoice offered;
  offered.inputs = ports_.inputNames();
  offered.outputs = ports_.outputNames();
  offered.input = indexOf(offered.inputs, inputName());
  offered.output = indexOf(offered.outputs, outputName());
  chooser.choose(offered, [self = juce::WeakReference<MidiDeviceBase>(this),
                           done = std::move(done)](std::optional<DeviceChoice> choice) {
    // If the device is gone by the time the chooser answers, the answer is dropped.
    if (self == nullptr) return;
    const bool connected = self->openChoice(choice);
    if (done) done(connected);
  });
}

bool MidiDeviceBase::openChoice(const std::optional<DeviceChoice>& choice) {
  // Cancel opens nothing and leaves the current ports as they were.
  if (!choice) return false;
  openPorts(choice->input, choice->output);
  if (!isConnected()) return false;
  // The remembered name is the chosen input's entry in the offered list; an index outside it falls
  // back to the opened input's own name.
  connectAndRemember(choice->input >= 0 && choice->input < static_cast<int>(choice->inputs.size())
                         ? choice->inputs[static_cast<size_t>(choice->input)]
                         : inputName());
  return true;
}

void MidiDeviceBase::connectAndRemember(const std::string& name) {
  rememberedName_ = name;
  if (rememberedNameChanged_) rememberedNameChanged_(name);
  requestUnitInfo();
}

// The ports are handed back instead of destroyed under portLock_, so the caller can stop and drop
// them with no lock held.
MidiDeviceBase::OpenedPorts MidiDeviceBase::takePorts() {
  // The queue must not send into a port that is about to go; setOutput waits
  // for a send in progress.
  link_.framer().setOutput(nullptr);
  OpenedPorts old;
  std::lock_guard<std::mutex> guard(portLock_);
  old.input = std::move(input_);
  old.output = std::move(output_);
  inputName_.clear();
  outputName_.clear();
  return old;
}

// The input starts only when it opened; a side that fails stays null for openPorts to report.
MidiDeviceBase::OpenedPorts MidiDeviceBase::openNow(int inputIndex, int outputIndex) {
  OpenedPorts opened;
  opened.input = ports_.openInput(
      inputIndex, [this](const uint8_t* message, size_t size) { handleIncomingMidi(message, size); });
  if (opened.input) opened.input->start();
  opened.output = ports_.openOutput(outputIndex);
  return opened;
}

void MidiDeviceBase::openPorts(int inputIndex, int outputIndex) {
  // Told before the old ports close.
  if (portsOpening_) portsOpening_();
  lastActivityMs_ = services_.nowMs();

  OpenedPorts old = takePorts();
  const bool inputWasOpen = old.input != nullptr;
  // Stopping the input waits for the input thread, which may be waiting
  // for the queue's lock: no lock is held here.
  if (old.input) old.input->stop();
  // Dropping old here closes both old ports before the new ones open.
  old = {};

  OpenedPorts opened;
  if (inputWasOpen) {
    // Some drivers refuse to reopen a port right after it closed.
    std::thread reopen([&] {
      services_.sleepMs(kReopenDelayMs);
      opened = openNow(inputIndex, outputIndex);
    });
    reopen.join();
  } else {
    opened = openNow(inputIndex, outputIndex);
  }

  const bool inputOpen = opened.input != nullptr;
  const bool outputOpen = opened.output != nullptr;
  {
    std::lock_guard<std::mutex> guard(portLock_);
    // Names come from the ports themselves and are stored with them under one lock, so isConnected
    // and the name getters see a matching pair.
    if (inputOpen) inputName_ = opened.input->name();
    if (outputOpen) outputName_ = opened.output->name();
    input_ = std::move(opened.input);
    output_ = std::move(opened.output);
  }
  // takePorts already cleared the framer's output, so a failed output leaves the queue with none.
  if (outputOpen) link_.framer().setOutput(output_.get());
  // A half-open pair is kept, but isConnected reports false while either side is missing.
  if (inputOpen && outputOpen) return;
  const char* message = !inputOpen && !outputOpen ? "Open input and output MIDI device error."
                        : !inputOpen              ? "Open input MIDI device error."
                                                  : "Open output MIDI device error.";
  calls_.post([message](MidiDeviceBase& device) { device.showStatus(message); });
}

// The input is stopped after the lock is released, for the same reason as in openPorts; the output
// goes when old does.
void MidiDeviceBase::closePorts() {
  OpenedPorts old = takePorts();
  if (old.input) old.input->stop();
}

// Two open ports are not enough: the output's name must still be listed, which is how an unplugged
// unit is noticed. The name is copied so the listing runs without the lock.
bool MidiDeviceBase::isConnected() {
  std::string output;
  {
    std::lock_guard<std::mutex> guard(portLock_);
    if (!input_ || !output_) return false;
    output = outputName_;
  }
  return indexOf(ports_.outputNames(), output) >= 0;
}

std::string MidiDeviceBase::inputName() const {
  std::lock_guard<std::mutex> guard(portLock_);
  return inputName_;
}

std::string MidiDeviceBase::outputName() const {
  std::lock_guard<std::mutex> guard(portLock_);
  return outputName_;
}

// The queue's latched error is cleared even when no poster is set; the bank list is requested
// before the hardware version.
void MidiDeviceBase::requestUnitInfo() {
  link_.queue().clearErrorLatched();
  if (!poster_) return;
  poster_(new ReqGetBankListMsg());
  poster_(new ReqGetHardwareVer());
}

// The listener is told the request was dropped, then, if the ports are still listed, the unit is
// taken to be a full-size edition with unknown firmware, so every info listener still gets
// hardware info and UnitInfo can complete.
void MidiDeviceBase::hardwareVersionFallback() {
  if (hardwareVersionDropped_) hardwareVersionDropped_();
  // A vanished output means the unit is gone, not silent.
  if (!isConnected()) {
    plainDisconnect(loss::kPortsGone);
    return;
  }
  // The dialog of the unanswered request goes; the requests behind it (the
  // browsers' bank reads) do not, as an abort would drop them.
  if (progressClose_) progressClose_();
  CorvaInfoWrapper::notifyHardwareInfo(
      CorvaInfoWrapper::packHardwareInfo(kFullsizeEdition, kUnknownFirmwareVersion));
}

// Unlike the fallback, the pending requests are aborted before the ports close.
void MidiDeviceBase::plainDisconnect(const juce::String& why) {
  if (progressAbort_) progressAbort_();
  closePorts();
  notifyDisconnect(why);
}

// Nothing is reported when no pair is open; otherwise only the loss is reported and the ports are
// left for the callback.
void MidiDeviceBase::checkAfterDeviceChange() {
  {
    std::lock_guard<std::mutex> guard(portLock_);
    if (!input_ || !output_) return;
  }
  if (!isConnected()) notifyDisconnect(loss::kPortsGone);
}

void MidiDeviceBase::watchdogPass() {
  // Incoming MIDI refreshes the activity time from the input thread, hence the atomic load.
  const int64_t now = services_.nowMs();
  // The watchdog refreshes the time itself, so this fires only when the
  // thread was held up (the computer slept), not when the unit is quiet.
  if (now - lastActivityMs_.load() > kWatchdogLimitMs)
    calls_.post([](MidiDeviceBase& device) { device.notifyDisconnect(loss::kHeldUp); });
  // Stored after the check, so one long gap is reported once and the next pass measures from now.
  lastActivityMs_ = now;
}

// Runs on the input thread: the bytes go to the framer before the activity time is refreshed.
void MidiDeviceBase::handleIncomingMidi(const uint8_t* message, size_t size) {
  link_.framer().RecvMidiMessage(message, size);
  lastActivityMs_ = services_.nowMs();
}

void MidiDeviceBase::runWatchdog() {
  std::unique_lock<std::mutex> lock(watchdogLock_);
  // wait_for returns true once stopWatchdog_ is set, ending the loop; a timeout without a stop
  // returns false and a pass runs.
  while (!watchdogWake_.wait_for(lock, std::chrono::milliseconds(kWatchdogPeriodMs),
                                 [this] { return stopWatchdog_; })) {
    // The lock is released during the pass, so the destructor can set the stop flag without
    // waiting for it.
    lock.unlock();
    watchdogPass();
    lock.lock();
  }
}

// An empty reason becomes onDisconnect, any other onLost; without a callback nothing happens.
void MidiDeviceBase::notifyDisconnect(const juce::String& why) {
  if (callback_ == nullptr) return;
  if (why.isEmpty())
    callback_->onDisconnect();
  else
    callback_->onLost(why);
}

// Shown only when a status line is set.
void MidiDeviceBase::showStatus(const juce::String& text) {
  if (statusLine_) statusLine_(text);
}

}  // namespace corvantide

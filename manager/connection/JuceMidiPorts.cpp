// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/connection/JuceMidiPorts.h"

#include <juce_audio_devices/juce_audio_devices.h>

#if JUCE_LINUX
#include <alsa/asoundlib.h>
#endif

namespace corvantide {
namespace {

// Keeps JUCE's device order, so a position in the returned names is the index openInput and
// openOutput take, as long as the system's list has not changed between the calls.
std::vector<std::string> namesOf(const juce::Array<juce::MidiDeviceInfo>& devices) {
  std::vector<std::string> names;
  for (const auto& device : devices) names.push_back(device.name.toStdString());
  return names;
}

// Opens its device in the constructor, with itself as JUCE's callback. A device that fails to open
// leaves port_ null, and isOpen reports that so openInput can discard the object before name,
// start or stop is called.
class JuceInput : public MidiInputPort, private juce::MidiInputCallback {
 public:
  JuceInput(const juce::MidiDeviceInfo& device, MidiPortProvider::InputCallback callback)
      : callback_(std::move(callback)), port_(juce::MidiInput::openDevice(device.identifier, this)) {}

  bool isOpen() const { return port_ != nullptr; }
  std::string name() const override { return port_->getName().toStdString(); }
  void start() override { port_->start(); }
  void stop() override { port_->stop(); }

 private:
  // Called on JUCE's MIDI input thread, not the message thread; each message's raw bytes go
  // straight to the provider's callback.
  void handleIncomingMidiMessage(juce::MidiInput*, const juce::MidiMessage& message) override {
    callback_(message.getRawData(), static_cast<size_t>(message.getRawDataSize()));
  }

  MidiPortProvider::InputCallback callback_;
  std::unique_ptr<juce::MidiInput> port_;
};

class JuceOutput : public MidiOutputPort {
 public:
  explicit JuceOutput(std::unique_ptr<juce::MidiOutput> port) : port_(std::move(port)) {}
  std::string name() const override { return port_->getName().toStdString(); }
  // The whole frame, status byte included, becomes one JUCE message sent at once rather than
  // scheduled.
  void sendSysEx(const uint8_t* frame, size_t size) override {
    port_->sendMessageNow(juce::MidiMessage(frame, static_cast<int>(size)));
  }

 private:
  std::unique_ptr<juce::MidiOutput> port_;
};

#if JUCE_LINUX
// Matches ALSA's error-handler signature and discards every message.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

}  // namespace

JuceMidiPorts::JuceMidiPorts() {
#if JUCE_LINUX
  // A machine without a sequencer simply has no ports; ALSA would say so on
  // stderr at every look at the device lists.
  snd_lib_error_set_handler(quietAlsa);
#endif
}

std::vector<std::string> JuceMidiPorts::inputNames() {
  return namesOf(juce::MidiInput::getAvailableDevices());
}

std::vector<std::string> JuceMidiPorts::outputNames() {
  return namesOf(juce::MidiOutput::getAvailableDevices());
}

std::unique_ptr<MidiInputPort> JuceMidiPorts::openInput(int index, InputCallback callback) {
  const auto devices = juce::MidiInput::getAvailableDevices();
  // Out-of-range indexes, including the -1 of a failed name lookup, give null without touching the
  // list.
  if (index < 0 || index >= devices.size()) return nullptr;
  auto input = std::make_unique<JuceInput>(devices[index], std::move(callback));
  // A device that JUCE lists but cannot open also gives null.
  if (!input->isOpen()) return nullptr;
  return input;
}

std::unique_ptr<MidiOutputPort> JuceMidiPorts::openOutput(int index) {
  const auto devices = juce::MidiOutput::getAvailableDevices();
  if (index < 0 || index >= devices.size()) return nullptr;
  auto port = juce::MidiOutput::openDevice(devices[index].identifier);
  if (port == nullptr) return nullptr;
  return std::make_unique<JuceOutput>(std::move(port));
}

bool JuceMidiPorts::announceChanges(std::function<void()> changed) {
  // Any earlier subscription ends first, so an empty function only unsubscribes and the result is
  // false.
  announcements_.reset();
  if (changed) announcements_ = PortAnnouncements::listen(std::move(changed));
  // True only when listen gave an object; on false DeviceChangeWatch compares the port lists on
  // its timer instead.
  return announcements_ != nullptr;
}

}  // namespace corvantide

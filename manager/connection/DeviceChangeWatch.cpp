// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/connection/DeviceChangeWatch.h"

namespace corvantide {

DeviceChangeWatch::DeviceChangeWatch(MidiPortProvider& ports, std::function<void()> check)
    : ports_(ports), check_(std::move(check)), devices_(snapshot()) {}

DeviceChangeWatch::~DeviceChangeWatch() {
  stopTimer();
  if (announced_) ports_.announceChanges({});
}

void DeviceChangeWatch::start() {
  window_ = std::make_unique<DeviceChangeWindow>([this] { devicesChanged(); });
  announced_ = ports_.announceChanges([this] { devicesChanged(); });
  lastTick_ = juce::Time::getMillisecondCounter();
  if (!announced_) startTimer(kPollMs);
}

void DeviceChangeWatch::devicesChanged() {
  // The announcement comes between two ticks: the time since the last one
  // counts towards the delay.
  const int sinceTick =
      isTimerRunning() ? static_cast<int>(juce::Time::getMillisecondCounter() - lastTick_) : 0;
  checkInMs_ = kCheckDelayMs + sinceTick;
  if (announced_ && !isTimerRunning()) {
    lastTick_ = juce::Time::getMillisecondCounter();
    startTimer(kCheckDelayMs);
  }
}

std::vector<std::string> DeviceChangeWatch::snapshot() {
  std::vector<std::string> devices = ports_.inputNames();
  // A separator between the lists, so a port moving from one to the other
  // counts as a change.
  devices.emplace_back();
  for (auto& name : ports_.outputNames()) devices.push_back(std::move(name));
  return devices;
}

void DeviceChangeWatch::tick(int elapsedMs) {
  if (checkInMs_ >= 0) {
    checkInMs_ -= elapsedMs;
    if (checkInMs_ <= 0) {
      checkInMs_ = -1;
      check_();
    }
  }
  if (announced_) {
    if (checkInMs_ < 0) stopTimer();
    return;
  }
  sincePollMs_ += elapsedMs;
  if (sincePollMs_ < kPollMs) return;
  sincePollMs_ = 0;
  auto devices = snapshot();
  if (devices == devices_) return;
  devices_ = std::move(devices);
  checkInMs_ = kCheckDelayMs;
}

void DeviceChangeWatch::timerCallback() {
  const juce::uint32 now = juce::Time::getMillisecondCounter();
  tick(static_cast<int>(now - lastTick_));
  lastTick_ = now;
}

}  // namespace corvantide

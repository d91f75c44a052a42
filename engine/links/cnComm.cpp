// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/links/cnComm.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

#include "engine/UsbLinkFailure.h"

namespace corvantide {
namespace {

constexpr auto kInvalid = DriverInterfaceApi::kInvalidHandle;

// Formats one message around a pipe name; snprintf cuts any longer text at 159 characters.
std::string pipeError(const char* format, const char* pipeName) {
  char text[160];
  std::snprintf(text, sizeof text, format, pipeName);
  return text;
}

}  // namespace

// The list is built here, so names() shows the matching members before any open.
cnComm::cnComm(CUsbIF& usbIf, Alert alert) : usbIf_(usbIf), alert_(std::move(alert)) {
  rebuildList();
}

cnComm::~cnComm() {
  close();
}

void cnComm::rebuildList() {
  // Handles still held from an earlier open are closed, not forgotten.
  close();
  names_.clear();
  memberIndices_.clear();
  // Each rebuild resets the index to 0, so open() always asks for the first matching member.
  deviceIndex_ = 0;
  const int count = usbIf_.countMembers();
  for (int member = 0; member < count; ++member) {
    std::string devicePath, instanceText;
    // Members that cannot be described are skipped, so display numbers and member indices can
    // differ: with members 0 and 2 matching, the names end in 1 and 2 while the indices hold 0 and
    // 2.
    if (!usbIf_.describeMember(member, devicePath, instanceText)) continue;
    std::transform(instanceText.begin(), instanceText.end(), instanceText.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    if (instanceText.find(kProductText) == std::string::npos) continue;
    names_.push_back("Talvik R4 Sound Tools " + std::to_string(names_.size() + 1));
    memberIndices_.push_back(member);
  }
}

bool cnComm::openDevice(int deviceIndex) {
  close();
  // With no matching member the list is empty and every index fails here, before any handle opens.
  if (deviceIndex < 0 || deviceIndex >= int(memberIndices_.size())) return false;
  device_ = usbIf_.openDevice(memberIndices_[deviceIndex]);
  if (device_ == kInvalid) return false;
  // Both pipes are tried even after one fails, so each failing pipe raises its own alert.
  writePipe_ = usbIf_.openPipe(kWritePipe);
  if (writePipe_ == kInvalid && alert_)
    alert_(
        pipeError("Error opening Write device: %s\n\nApplication is aborting.\nReset hardware and try again.",
                  kWritePipe));
  readPipe_ = usbIf_.openPipe(kReadPipe);
  if (readPipe_ == kInvalid && alert_)
    alert_(
        pipeError("Error opening Read device: %s\n\nApplication is aborting.\nReset hardware and try again.",
                  kReadPipe));
  if (isOpen()) return true;
  // A partial open is undone, so the device handle is never left open without both pipes.
  close();
  return false;
}

bool cnComm::open() {
  rebuildList();
  return openDevice(deviceIndex_);
}

bool cnComm::isOpen() const {
  return device_ != kInvalid && writePipe_ != kInvalid && readPipe_ != kInvalid;
}

void cnComm::close() {
  // Resetting each handle after closing it makes a second close, as in the destructor after an
  // explicit close, do nothing.
  for (Handle* handle : {&device_, &writePipe_, &readPipe_}) {
    if (*handle != kInvalid) usbIf_.api().closeFile(*handle);
    *handle = kInvalid;
  }
}

int cnComm::write(const uint8_t* data, int count) {
  // A closed link reopens itself once per call; with no device, write returns kLinkNoDevice
  // quietly, while read also alerts.
  if (!isOpen() && !open()) return kLinkNoDevice;
  int moved = 0;
  if (!usbIf_.api().writeFile(writePipe_, data, count, moved)) throw UsbLinkFailure(UsbLinkFailure::kWrite);
  return moved == count ? kLinkDone : kLinkShort;
}

int cnComm::read(uint8_t* buffer, int count, int& delivered) {
  delivered = 0;
  if (!isOpen() && !open()) {
    if (alert_) alert_("USB device not found!");
    return kLinkNoDevice;
  }
  if (!usbIf_.api().readFile(readPipe_, buffer, count, delivered))
    throw UsbLinkFailure(UsbLinkFailure::kRead);
  return delivered == count ? kLinkDone : kLinkShort;
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/links/CUsbIF.h"

namespace corvantide {

CUsbIF& CUsbIF::shared() {
  // Both objects are built on the first call, api before usbIf, which refers to it; they are
  // destroyed in reverse order.
  static const auto api = makePlatformDriverInterface();
  static CUsbIF usbIf(*api);
  return usbIf;
}

int CUsbIF::countMembers() {
  int count = 0;
  while (count < kMaxMembers && api_.hasMember(count)) ++count;
  return count;
}

bool CUsbIF::describeMember(int memberIndex, std::string& devicePath, std::string& instanceText) {
  return api_.describeMember(memberIndex, devicePath, instanceText);
}

CUsbIF::Handle CUsbIF::openDevice(int memberIndex) {
  std::string instanceText;
  // The old path is dropped before the describe, so openPipe never joins a pipe to an earlier
  // device's path.
  devicePath_.clear();
  if (!api_.describeMember(memberIndex, devicePath_, instanceText)) return DriverInterfaceApi::kInvalidHandle;
  return api_.openFile(devicePath_);
}

CUsbIF::Handle CUsbIF::openPipe(const std::string& pipeName) {
  return api_.openFile(devicePath_ + "\\" + pipeName);
}

}  // namespace corvantide

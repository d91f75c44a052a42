// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process-wide access to the unit driver's device interface class
// {37538C66-9584-42D3-9632-EBAD0A230D13}: its members, and the device path of
// the member opened last, under which the pipes live.
#include <string>

#include "engine/links/DriverInterfaceApi.h"

namespace corvantide {

class CUsbIF {
 public:
  using Handle = DriverInterfaceApi::Handle;
  // Member indices 0 .. kMaxMembers-1 are looked at, no more.
  static constexpr int kMaxMembers = 126;

  explicit CUsbIF(DriverInterfaceApi& api) : api_(api) {}

  // The one object of the process, over the platform's implementation.
  static CUsbIF& shared();

  DriverInterfaceApi& api() { return api_; }

  // Present members, counted from index 0 until the first one missing.
  int countMembers();
  bool describeMember(int memberIndex, std::string& devicePath, std::string& instanceText);

  // Opens the member's device and keeps its path for openPipe.
  Handle openDevice(int memberIndex);
  // Opens "<device path>\<pipe name>" of the device opened last.
  Handle openPipe(const std::string& pipeName);

 private:
  DriverInterfaceApi& api_;
  std::string devicePath_;
};

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The driver link: the unit's own driver, whose device offers the two bulk
// pipes as files. Transfer failures raise UsbLinkFailure.
#include <string>
#include <vector>

#include "engine/BulkLink.h"
#include "engine/links/CUsbIF.h"

namespace corvantide {

class cnComm final : public BulkLink {
 public:
  static constexpr const char* kProductText = "PID_8E00";
  static constexpr const char* kWritePipe = "PIPE01";
  static constexpr const char* kReadPipe = "PIPE00";

  // Builds the interface list at once.
  cnComm(CUsbIF& usbIf, Alert alert);
  ~cnComm() override;
  cnComm(const cnComm&) = delete;
  cnComm& operator=(const cnComm&) = delete;

  const char* kind() const override { return "driver"; }
  // Rebuilds the list and opens device index 0.
  bool open() override;
  bool isOpen() const override;
  void close() override;
  int write(const uint8_t* data, int count) override;
  int read(uint8_t* buffer, int count, int& delivered) override;

  // The matching members: display names and, in parallel, member indices.
  void rebuildList();
  bool openDevice(int deviceIndex);
  const std::vector<std::string>& names() const { return names_; }
  const std::vector<int>& memberIndices() const { return memberIndices_; }

 private:
  using Handle = DriverInterfaceApi::Handle;

  CUsbIF& usbIf_;
  Alert alert_;
  int deviceIndex_ = 0;
  std::vector<std::string> names_;
  std::vector<int> memberIndices_;
  Handle device_ = DriverInterfaceApi::kInvalidHandle;
  Handle writePipe_ = DriverInterfaceApi::kInvalidHandle;
  Handle readPipe_ = DriverInterfaceApi::kInvalidHandle;
};

}  // namespace corvantide

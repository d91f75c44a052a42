// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The libusb link: the unit in update mode as a USB device with one bulk
// pipe each way, reached through libusb-1.0.
#include <cstdint>

#include "engine/BulkLink.h"

struct libusb_context;
struct libusb_device_handle;

namespace corvantide {

// Transfer time limits. Tests shorten them, since libusb's own clock cannot
// be replaced.
struct CbulksubTiming {
  unsigned writeTimeoutMs = 5000;
  unsigned readTimeoutMs = 500;
  unsigned recoveryTimeoutMs = 500;  // the transfers of the recovery steps
};

class Cbulksub final : public BulkLink {
 public:
  static constexpr uint16_t kVendorId = 0x0A67;
  static constexpr uint16_t kProductId = 0x8E30;
  static constexpr int kConfiguration = 1;
  static constexpr int kInterface = 0;
  static constexpr unsigned char kOutEndpoint = 0x02;
  static constexpr unsigned char kInEndpoint = 0x81;
  static constexpr int kRecoveryBlockSize = 64;
  static constexpr uint8_t kRecoveryByte = 0x88;
  // A failed write is tried again this many times, each after the recovery
  // steps. A unit that refuses four writes in a row (up to about 21.5 s with
  // the default time limits) is not coming back on its own.
  static constexpr int kWriteRetries = 3;

  explicit Cbulksub(Alert alert, CbulksubTiming timing = {});
  ~Cbulksub() override;
  Cbulksub(const Cbulksub&) = delete;
  Cbulksub& operator=(const Cbulksub&) = delete;

  const char* kind() const override { return "libusb"; }
  bool open() override;
  bool isOpen() const override { return handle_ != nullptr; }
  void close() override;
  int write(const uint8_t* data, int count) override;
  int read(uint8_t* buffer, int count, int& delivered) override;

 private:
  int transfer(unsigned char endpoint, uint8_t* data, int count, unsigned timeoutMs, int& moved);
  void sendRecoveryBlock();
  void recoverAfterFailedRead();

  Alert alert_;
  CbulksubTiming timing_;
  libusb_context* context_ = nullptr;
  libusb_device_handle* handle_ = nullptr;
};

}  // namespace corvantide

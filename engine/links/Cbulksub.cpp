// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/links/Cbulksub.h"

#include <libusb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

namespace corvantide {
namespace {

// The first generation of this link ran on libusb-0.1, whose bulk calls gave a
// negative errno. -5 (EIO) was how a stalled or broken pipe showed, and it is
// the one read failure after which the recovery steps run. libusb-1.0 splits
// that case in two: LIBUSB_ERROR_IO and LIBUSB_ERROR_PIPE (a stall). A
// time-out (LIBUSB_ERROR_TIMEOUT) or a vanished unit (LIBUSB_ERROR_NO_DEVICE)
// was never -5 and fails the read without recovery.
bool isBrokenPipe(int result) {
  return result == LIBUSB_ERROR_IO || result == LIBUSB_ERROR_PIPE;
}

void settle() {
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

struct DeviceList {
  libusb_device** devices = nullptr;
  std::ptrdiff_t count = 0;
  explicit DeviceList(libusb_context* context) : count(libusb_get_device_list(context, &devices)) {}
  ~DeviceList() {
    if (count >= 0) libusb_free_device_list(devices, 1);
  }
};

// The first unit in bus order: lowest bus number, then lowest address.
libusb_device* firstUnit(const DeviceList& list) {
  libusb_device* first = nullptr;
  auto order = [](libusb_device* d) {
    return std::pair(libusb_get_bus_number(d), libusb_get_device_address(d));
  };
  for (std::ptrdiff_t i = 0; i < list.count; ++i) {
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(list.devices[i], &descriptor) != 0) continue;
    if (descriptor.idVendor != Cbulksub::kVendorId || descriptor.idProduct != Cbulksub::kProductId) continue;
    if (!first || order(list.devices[i]) < order(first)) first = list.devices[i];
  }
  return first;
}

}  // namespace

Cbulksub::Cbulksub(Alert alert, CbulksubTiming timing) : alert_(std::move(alert)), timing_(timing) {}

Cbulksub::~Cbulksub() {
  close();
}

bool Cbulksub::open() {
  // A session passed over without farewell leaves the handle open; claiming
  // the interface a second time would fail, so start from scratch.
  close();
  if (libusb_init(&context_) != 0) {
    context_ = nullptr;
    return false;
  }
  {
    DeviceList list(context_);
    libusb_device* unit = firstUnit(list);
    if (unit && libusb_open(unit, &handle_) == 0) {
      if (libusb_set_configuration(handle_, kConfiguration) == 0 &&
          libusb_claim_interface(handle_, kInterface) == 0)
        return true;
      libusb_close(handle_);
      handle_ = nullptr;
    }
  }
  libusb_exit(context_);
  context_ = nullptr;
  return false;
}

void Cbulksub::close() {
  if (handle_) {
    libusb_release_interface(handle_, kInterface);
    libusb_close(handle_);
    handle_ = nullptr;
  }
  if (context_) {
    libusb_exit(context_);
    context_ = nullptr;
  }
}

int Cbulksub::transfer(unsigned char endpoint, uint8_t* data, int count, unsigned timeoutMs, int& moved) {
  moved = 0;
  return libusb_bulk_transfer(handle_, endpoint, data, count, &moved, timeoutMs);
}

void Cbulksub::sendRecoveryBlock() {
  std::array<uint8_t, kRecoveryBlockSize> block;
  block.fill(kRecoveryByte);
  int moved = 0;
  transfer(kOutEndpoint, block.data(), kRecoveryBlockSize, timing_.recoveryTimeoutMs, moved);
}

int Cbulksub::write(const uint8_t* data, int count) {
  if (!handle_ && !open()) return kLinkNoDevice;
  // libusb takes a mutable buffer for both directions; an OUT transfer only reads it.
  auto* bytes = const_cast<uint8_t*>(data);
  for (int attempt = 0;; ++attempt) {
    int moved = 0;
    const int result = transfer(kOutEndpoint, bytes, count, timing_.writeTimeoutMs, moved);
    if (result == 0) return kLinkDone;
    std::printf("error writing:\n%s\n", libusb_strerror(result));
    std::fflush(stdout);
    if (attempt == kWriteRetries) return kLinkFailed;
    libusb_clear_halt(handle_, kOutEndpoint);
    settle();
    sendRecoveryBlock();
  }
}

void Cbulksub::recoverAfterFailedRead() {
  std::array<uint8_t, kRecoveryBlockSize> dropped;
  int moved = 0;
  libusb_clear_halt(handle_, kInEndpoint);
  settle();
  transfer(kInEndpoint, dropped.data(), kRecoveryBlockSize, timing_.recoveryTimeoutMs, moved);
  sendRecoveryBlock();
  transfer(kInEndpoint, dropped.data(), kRecoveryBlockSize, timing_.recoveryTimeoutMs, moved);
}

int Cbulksub::read(uint8_t* buffer, int count, int& delivered) {
  delivered = 0;
  if (!handle_ && !open()) {
    if (alert_) alert_("Failed to open USB device.");
    return kLinkNoDevice;
  }
  const int result = transfer(kInEndpoint, buffer, count, timing_.readTimeoutMs, delivered);
  if (result == 0) return kLinkDone;
  if (isBrokenPipe(result)) recoverAfterFailedRead();
  return kLinkFailed;
}

}  // namespace corvantide

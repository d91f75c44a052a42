// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The macOS-style link as the session protocol sees it.
#include "engine/BulkLink.h"
#include "updater_mac/link/USBDevice.h"

namespace corvantide {

class MacBulkLink final : public BulkLink {
 public:
  explicit MacBulkLink(USBDevice& usb) : usb_(usb) {}

  const char* kind() const override { return "mac"; }
  bool open() override { return usb_.open(); }
  bool isOpen() const override { return usb_.isOpen(); }
  void close() override { usb_.close(); }
  int write(const uint8_t* data, int count) override;
  int read(uint8_t* buffer, int count, int& delivered) override;

 private:
  USBDevice& usb_;
};

// The links of the macOS-style updater: this one alone, over the registry
// that the window counts units with.
LinkFactory makeMacLinks(USBDevice& usb);

}  // namespace corvantide

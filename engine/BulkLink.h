// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The seam between the session protocol and whatever carries its packets: a
// pair of bulk pipes to a unit in update mode (libusb, the driver interface,
// the macOS-style link) or the simulated instrument.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "package/Alert.h"

namespace corvantide {

// Results of a link write or read.
enum LinkResult : int {
  kLinkNoDevice = 0,  // no device could be opened
  kLinkFailed = 1,    // the transfer failed (libusb)
  kLinkShort = 2,     // fewer bytes moved than asked (driver link)
  kLinkDone = 3,      // the transfer completed
};

// Every request and every reply fits in one packet of this size.
inline constexpr int kMaxPacket = 512;

class BulkLink {
 public:
  virtual ~BulkLink() = default;

  // Short name of the link kind ("libusb", "driver", "mac", "sim").
  virtual const char* kind() const = 0;

  virtual bool open() = 0;
  virtual bool isOpen() const = 0;
  virtual void close() = 0;

  // One bulk write of count bytes. Returns a LinkResult.
  virtual int write(const uint8_t* data, int count) = 0;

  // One bulk read of up to count bytes. Returns a LinkResult and stores in
  // delivered how many bytes actually arrived (0 when nothing did).
  virtual int read(uint8_t* buffer, int count, int& delivered) = 0;
};

// The links an engine tries, in order, at every session start.
using LinkFactory = std::function<std::vector<std::unique_ptr<BulkLink>>()>;

}  // namespace corvantide

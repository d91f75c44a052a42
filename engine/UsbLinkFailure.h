// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The driver link's transfer failure: the one exception of the system. It is
// part of what a BulkLink may do, so it lives beside BulkLink; the update
// worker catches it, and the Windows-style window's check.
#include <stdexcept>

namespace corvantide {

class UsbLinkFailure : public std::runtime_error {
 public:
  static constexpr int kRead = 1;
  static constexpr int kWrite = 2;

  explicit UsbLinkFailure(int code)
      : std::runtime_error(code == kRead ? "USB link read failed" : "USB link write failed"), code_(code) {}

  int code() const { return code_; }

 private:
  int code_;
};

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of the last error report, without its time stamp: written by the
// update worker's sink and read by the window's thread when it shows the
// error box, so it is guarded.
#include <mutex>
#include <string>

namespace corvantide {

class LastError {
 public:
  static LastError& instance();

  void set(std::string text);
  std::string get() const;

 private:
  mutable std::mutex mutex_;
  std::string text_;
};

}  // namespace corvantide

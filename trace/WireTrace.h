// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A record of what went over the wire, for people and tools outside: JSON
// Lines, one object per line, flushed as it goes so a trace survives a crash.
// Both protocols write here, the USB session and the MIDI system-exclusive
// traffic; nothing is recorded unless a trace was asked for.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace corvantide {

class WireTrace {
 public:
  enum class Direction { Out, In };
  // Milliseconds since the trace began.
  using Clock = std::function<double()>;

  // Creates (or truncates) the file. Null with a reason when it cannot.
  static std::unique_ptr<WireTrace> create(const std::string& path, std::string& error);

  // Writes to an open stream, which the trace then owns.
  explicit WireTrace(std::FILE* file, Clock clock = {});
  ~WireTrace();
  WireTrace(const WireTrace&) = delete;
  WireTrace& operator=(const WireTrace&) = delete;

  // {"t_ms":…,"link":"usb","event":"open","kind":"libusb","ok":true}
  void linkEvent(std::string_view link, std::string_view event, std::string_view kind, bool ok);

  // {"t_ms":…,"link":"usb","dir":"out","data":"<hex>","result":3}
  void transfer(std::string_view link, Direction direction, const uint8_t* data, size_t size, int result);

 private:
  void writeLine(const std::string& line);

  std::FILE* file_;
  Clock clock_;
  std::mutex mutex_;  // MIDI input and output run on different threads
};

}  // namespace corvantide

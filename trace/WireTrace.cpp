// SPDX-License-Identifier: GPL-3.0-or-later
#include "trace/WireTrace.h"

#include <cerrno>
#include <cstring>

namespace corvantide {

namespace {

// Returns a clock fixed at the moment the trace is made. Each call gives the milliseconds since
// then as a double, so fractions of a millisecond survive. The steady clock does not jump when the
// wall clock is set.
WireTrace::Clock steadyClockFromNow() {
  const auto start = std::chrono::steady_clock::now();
  return [start] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
}

std::string jsonPrefix(double tMs, std::string_view link) {
  char head[64];
  std::snprintf(head, sizeof head, "{\"t_ms\":%.3f,\"link\":\"", tMs);
  std::string line = head;
  line += link;
  line += "\",";
  return line;
}

}  // namespace

// Mode "w" creates the file or empties an existing one. On failure, error names the path and
// errno's text, and the caller gets null instead of a trace.
std::unique_ptr<WireTrace> WireTrace::create(const std::string& path, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) {
    error = "cannot write the trace file " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  return std::make_unique<WireTrace>(file);
}

// An empty clock falls back to steady time counted from construction, so a caller can pass its own
// clock to get fixed times.
WireTrace::WireTrace(std::FILE* file, Clock clock)
    : file_(file), clock_(clock ? std::move(clock) : steadyClockFromNow()) {}

WireTrace::~WireTrace() {
  std::fclose(file_);
}

void WireTrace::linkEvent(std::string_view link, std::string_view event, std::string_view kind, bool ok) {
  std::string line = jsonPrefix(clock_(), link);
  line += "\"event\":\"";
  line += event;
  line += "\",\"kind\":\"";
  line += kind;
  line += ok ? "\",\"ok\":true}\n" : "\",\"ok\":false}\n";
  writeLine(line);
}

// Each byte becomes two lowercase hex digits, high nibble first (0x5A gives "5a"), so the data
// field is twice as long as size. The reserve covers that plus the closing fields. result is
// printed as given, including negative values.
void WireTrace::transfer(std::string_view link, Direction direction, const uint8_t* data, size_t size,
                         int result) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string line = jsonPrefix(clock_(), link);
  line.reserve(line.size() + 2 * size + 48);
  line += direction == Direction::Out ? "\"dir\":\"out\",\"data\":\"" : "\"dir\":\"in\",\"data\":\"";
  for (size_t i = 0; i < size; ++i) {
    line += kHex[data[i] >> 4];
    line += kHex[data[i] & 0x0F];
  }
  line += "\",\"result\":";
  line += std::to_string(result);
  line += "}\n";
  writeLine(line);
}

// The lock keeps lines from two threads from interleaving. The flush after each line puts it in
// the file at once rather than leaving it in stdio's buffer.
void WireTrace::writeLine(const std::string& line) {
  std::lock_guard lock(mutex_);
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/flash/Text.h"

#include <cstdio>

namespace corvantide::cli {

namespace {

bool printable(unsigned char c) {
  return c >= 0x20 && c < 0x7F;
}

std::string formatted(const char* format, unsigned value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

}  // namespace

std::string JsonQuote(std::string_view text) {
  std::string quoted = "\"";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += ch;
    } else if (printable(c)) {
      quoted += ch;
    } else {
      quoted += formatted("\\u%04X", c);
    }
  }
  return quoted + "\"";
}

std::string Hex32(uint32_t value) {
  return formatted("0x%08X", value);
}

// On Windows the backslash separates a path's folders: it is shown as it is
// there, and escaped elsewhere so that every escape reads back one way.
#ifdef _WIN32
constexpr bool kBackslashIsASeparator = true;
#else
constexpr bool kBackslashIsASeparator = false;
#endif

std::string Printable(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    out +=
        printable(c) && (c != '\\' || kBackslashIsASeparator) ? std::string(1, ch) : formatted("\\x%02X", c);
  }
  return out;
}

}  // namespace corvantide::cli

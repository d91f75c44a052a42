// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Formatting of what the commands print: JSON strings, hexadecimal words and
// package texts made safe for a terminal.
#include <cstdint>
#include <string>
#include <string_view>

namespace corvantide::cli {

// A JSON string literal with quotes. Bytes outside printable ASCII become
// \u00XX (read as Latin-1), so the output is valid JSON whatever a package
// holds.
std::string JsonQuote(std::string_view text);

// "0x%08X".
std::string Hex32(uint32_t value);

// The text with bytes outside printable ASCII, and the backslash except on
// Windows (where it separates folders), written as \xNN.
std::string Printable(std::string_view text);

}  // namespace corvantide::cli

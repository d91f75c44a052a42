// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/manager/JsonText.h"

#include <cstdint>
#include <cstdio>

namespace corvantide::cli {

std::string jsonString(const std::string& bytes) {
  std::string out = "\"";
  for (char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof(escaped), "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string jsonString(const juce::String& latin1) {
  std::string bytes;
  // Each character keeps only its low 8 bits, so the bytes match what the link read, one per
  // character.
  for (auto c : latin1) bytes += static_cast<char>(static_cast<uint8_t>(c));
  return jsonString(bytes);
}

std::string jsonStringArray(const juce::StringArray& names) {
  std::string out = "[";
  // A comma and space go before every element but the first.
  for (int i = 0; i < names.size(); ++i) out += (i ? ", " : "") + jsonString(names[i]);
  return out + "]";
}

}  // namespace corvantide::cli

namespace corvantide::cli {

std::string jsonStringArray(const std::vector<std::string>& names) {
  std::string out = "[";
  for (size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + jsonString(names[i]);
  return out + "]";
}

}  // namespace corvantide::cli

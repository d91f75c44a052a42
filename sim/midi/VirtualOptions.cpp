// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/midi/VirtualOptions.h"

#include <charconv>
#include <sstream>

namespace corvantide::sim {
namespace {

// Succeeds only when the whole string is one number that is not negative. from_chars takes no
// leading '+' and fails on an empty string. For example "2.5" gives 2.5, while "2x", "+2" and "-1"
// give false.
bool parseNumber(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && value >= 0;
}

// Codes joined by "+", e.g. "4+6".
bool parseCodes(const std::string& text, std::set<int>& codes) {
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, '+')) {
    double code = 0;
    // Each item must be a whole number from 0 to 65535. "4.5" fails because it differs from its
    // int cast. An empty item, as in "4++6", fails the number parse. Codes inserted before a
    // failing item stay in the set.
    if (!parseNumber(item, code) || code > 65535 || code != static_cast<int>(code)) return false;
    codes.insert(static_cast<int>(code));
  }
  // Duplicates collapse in the set, so "4+4" holds one code. The result only asks whether the set
  // holds any code after the loop.
  return !codes.empty();
}

}  // namespace

std::string VirtualPortName(UnitEdition edition) {
  switch (edition) {
    case UnitEdition::Fullsize:
      return "CORVANTIDE FULLSIZE (virtual)";
    case UnitEdition::Compact:
      return "CORVANTIDE COMPACT (virtual)";
    case UnitEdition::Grande:
      return "CORVANTIDE GRANDE (virtual)";
    case UnitEdition::Wanderer:
      return "CORVANTIDE WANDERER (virtual)";
  }
  // Reached only for a value outside the four listed editions, and gives an empty name.
  return {};
}

bool ParseVirtualOptions(const std::string& text, VirtualOptions& options, std::string& error) {
  const auto colon = text.find(':');
  // Without a colon, find gives npos and substr keeps the whole text. So a bare "GR" is a
  // complete, valid argument.
  const std::string edition = text.substr(0, colon);
  if (edition == "FS")
    options.edition = UnitEdition::Fullsize;
  else if (edition == "CP")
    options.edition = UnitEdition::Compact;
  else if (edition == "WD")
    options.edition = UnitEdition::Wanderer;
  else if (edition == "GR")
    options.edition = UnitEdition::Grande;
  else {
    error = "unknown edition \"" + edition + "\" (FS, CP, WD or GR)";
    return false;
  }
  // Fields that no item names keep the values they had on entry. Nothing here resets them.
  if (colon == std::string::npos) return true;

  std::stringstream in(text.substr(colon + 1));
  std::string item;
  // Items are split on ',' and handled left to right. On failure, options already holds every
  // earlier item. It may also hold the failing one, because several keys assign before their range
  // check.
  while (std::getline(in, item, ',')) {
    const auto equals = item.find('=');
    const std::string key = item.substr(0, equals);
    // A key without '=' gets an empty value. For numeric keys that then fails as a bad value.
    const std::string value = equals == std::string::npos ? "" : item.substr(equals + 1);
    double number = 0;
    // Parsed for every item but used only by the numeric keys that follow the three string-valued
    // ones.
    const bool isNumber = parseNumber(value, number);
    bool ok = true;
    if (key == "state") {
      ok = !value.empty();
      options.stateFolder = value;
    } else if (key == "mute") {
      ok = parseCodes(value, options.unitFaults.mute);
    } else if (key == "wrongargs") {
      ok = parseCodes(value, options.unitFaults.wrongArgs);
    } else if (!isNumber) {
      // This check comes before the unknown-key branch. So "foo=x" reports a bad value for "foo",
      // while "foo=1" reports the unknown option.
      ok = false;
    } else if (key == "latency") {
      options.link.latencyMs = number;
    } else if (key == "bandwidth") {
      options.link.bytesPerSecond = number;
    } else if (key == "drop" || key == "corrupt" || key == "delay") {
      ok = number <= 100;
      (key == "drop"      ? options.linkFaults.dropPercent
       : key == "corrupt" ? options.linkFaults.corruptPercent
                          : options.linkFaults.delayPercent) = number;
    } else if (key == "delayms") {
      options.linkFaults.delayMs = number;
    } else if (key == "seed") {
      // The fraction is cut off, so 7.9 seeds with 7.
      options.linkFaults.seed = static_cast<uint32_t>(number);
    } else if (key == "badedition") {
      ok = number <= 255;
      options.unitFaults.editionByte = static_cast<int>(number);
    } else if (key == "version") {
      ok = number <= 65535;
      options.firmwareVersion = static_cast<uint16_t>(number);
    } else {
      error = "unknown option \"" + key + "\"";
      return false;
    }
    if (!ok) {
      error = "bad value for \"" + key + "\": \"" + value + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace corvantide::sim

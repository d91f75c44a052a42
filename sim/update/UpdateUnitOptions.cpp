// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/update/UpdateUnitOptions.h"

#include <cctype>
#include <charconv>

namespace corvantide::sim {

namespace {

// Lowercases a copy byte by byte; the cast to unsigned char keeps bytes above 0x7F from reaching
// std::tolower as negative values, so "Fs", "FS" and "fs" all match the same name.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A decimal count, or hexadecimal with 0x, that fits in [0, max].
bool parseNumber(std::string_view text, int64_t max, int64_t& out) {
  // Base 16 is chosen only when at least one character follows the prefix: a bare "0x" stays base
  // 10, parses "0" and is then refused at the 'x'. A leading zero alone stays decimal, so "010" is
  // ten.
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // Empty text, a partial parse such as "12ab" (which stops at 'a'), a value beyond int64_t, a
  // negative value or one above max is refused, and out keeps its old value in every such case.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 0 || value > max) {
    return false;
  }
  out = value;
  return true;
}

bool parseEdition(std::string_view text, int& edition) {
  const std::string name = lower(text);
  // The position in this list is the edition number, so "none" gives 0 and "wd" gives 3.
  constexpr const char* kCodes[] = {"none", "fs", "cp", "wd", "gr"};
  for (int i = 0; i < 5; ++i) {
    if (name == kCodes[i]) {
      edition = i;
      return true;
    }
  }
  return false;
}

bool parseVariant(std::string_view text, ControllerVariant& variant) {
  const std::string name = lower(text);
  if (name == "stm32")
    variant = ControllerVariant::Stm32;
  else if (name == "gd32")
    variant = ControllerVariant::Gd32;
  else
    return false;
  return true;
}

// Applies one item to o, which is the parse's scratch copy; an unknown key or bad value sets error
// and returns false.
bool applyOption(std::string_view key, std::string_view value, bool hasValue, UpdateUnitOptions& o,
                 std::string& error) {
  // The cap keeps every accepted count within int, so the narrowing cast in count cannot overflow.
  constexpr int64_t kCountMax = 1'000'000'000;
  int64_t number = 0;
  // A bare key such as "drop" with no '=' is an error here, not a count of zero.
  auto count = [&](int& field) {
    if (!hasValue) {
      error = "option " + std::string(key) + " needs a count";
      return false;
    }
    if (!parseNumber(value, kCountMax, number)) {
      error = "bad count for " + std::string(key) + ": " + std::string(value);
      return false;
    }
    field = static_cast<int>(number);
    return true;
  };
  // The wrong-* knobs alone mean once.
  auto optionalCount = [&](int& field) {
    // "wrong-start" alone sets 1, while "wrong-start=" has a value that is empty and so is refused
    // by count.
    if (hasValue) return count(field);
    field = 1;
    return true;
  };

  if (key == "proto") {
    // Only the exact texts "1" and "2" pass, so value[0] is a digit and subtracting '0' gives 1 or
    // 2; "02" is refused.
    if (value != "1" && value != "2") {
      error = "proto must be 1 or 2";
      return false;
    }
    o.protocolVersion = value[0] - '0';
    return true;
  }
  if (key == "sub" || key == "kbd") {
    // The conditional picks the field parseVariant writes, so one branch serves both boards; a
    // missing value is empty text, which parseVariant refuses.
    if (!parseVariant(value, key == "sub" ? o.subBoard : o.keyboard)) {
      error = std::string(key) + " must be stm32 or gd32";
      return false;
    }
    return true;
  }
  if (key == "drop") return count(o.dropReplies);
  if (key == "corrupt") return count(o.corruptReplies);
  if (key == "checksum-errors") return count(o.checksumErrors);
  // parseNumber refuses negatives, so the -1 "never" of unplugAfter can only be kept by leaving
  // the key out.
  if (key == "unplug-after") return count(o.unplugAfter);
  if (key == "slow") return count(o.slowMs);
  if (key == "wrong-start") return optionalCount(o.wrongStarts);
  if (key == "wrong-total") return optionalCount(o.wrongTotals);
  if (key == "flash-fail") {
    // Offsets up to 0xFFFFFFFF are accepted; the int64_t field holds them alongside -1.
    if (!hasValue || !parseNumber(value, INT64_C(0xFFFFFFFF), number)) {
      error = "flash-fail needs a byte offset";
      return false;
    }
    o.flashFailOffset = number;
    return true;
  }
  error = "unknown option: " + std::string(key);
  return false;
}

}  // namespace

bool ParseUpdateUnitOptions(std::string_view text, UpdateUnitOptions& options, std::string& error) {
  UpdateUnitOptions parsed;
  // Without a colon the whole text is the edition, so "FS" alone is valid and leaves every option
  // at its default.
  const size_t colon = text.find(':');
  const std::string_view editionText = text.substr(0, colon);
  if (!parseEdition(editionText, parsed.edition)) {
    error = "unknown edition: " + std::string(editionText) + " (FS, CP, WD, GR or none)";
    return false;
  }
  if (colon != std::string_view::npos) {
    std::string_view rest = text.substr(colon + 1);
    while (!rest.empty()) {
      const size_t comma = rest.find(',');
      const std::string_view item = rest.substr(0, comma);
      // When no comma remains the rest becomes empty, which ends the loop after this item.
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
      // Empty items, as in "FS:drop=1,,slow=5" or a trailing comma, are skipped.
      if (item.empty()) continue;
      // Only the first '=' splits, so any later '=' stays in the value, where parsing refuses it.
      const size_t equals = item.find('=');
      const bool hasValue = equals != std::string_view::npos;
      const std::string_view key = item.substr(0, equals);
      const std::string_view value = hasValue ? item.substr(equals + 1) : std::string_view();
      if (!applyOption(key, value, hasValue, parsed, error)) return false;
    }
  }
  // parsed reaches the caller only after every item has been applied, so one bad item discards the
  // whole text.
  options = parsed;
  return true;
}

}  // namespace corvantide::sim

// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/manager/SlotList.h"

#include <charconv>
#include <sstream>
#include <vector>

#include "manager/data/PatchData.h"

namespace corvantide::cli {

// from_chars takes neither spaces nor a '+', and the whole text must be consumed, so "7x" and " 7"
// are refused; "-1" parses and is then refused by isValidSlot.
std::optional<int> parseSlotNumber(const std::string& text) {
  int value = -1;
  const auto* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || !isValidSlot(value)) return std::nullopt;
  return value;
}

// Ranges are half open: "3-4,7" gives {3,5} and {7,8}, and "4-3" is refused.
std::optional<SlotSelection> parseSlotList(const std::string& text) {
  std::vector<SlotRange> ranges;
  std::stringstream items(text);
  std::string item;
  while (std::getline(items, item, ',')) {
    const auto dash = item.find('-');
    // An empty item, as in ",3" or "3,,4", parses as an empty number and is refused.
    const auto start = parseSlotNumber(item.substr(0, dash));
    const auto last = dash == std::string::npos ? start : parseSlotNumber(item.substr(dash + 1));
    if (!start || !last || *last < *start) return std::nullopt;
    ranges.push_back({*start, *last + 1});
  }
  // getline yields no empty item after a trailing comma, so "3," is caught here; ranges.empty() is
  // tested first, so back() is never called on empty text.
  if (ranges.empty() || text.back() == ',') return std::nullopt;
  return SlotSelection(std::move(ranges));
}

}  // namespace corvantide::cli

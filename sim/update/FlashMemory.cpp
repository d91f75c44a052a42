// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/update/FlashMemory.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace corvantide::sim {

void FlashMemory::write(uint32_t address, const uint8_t* data, size_t count) {
  const uint64_t limit = UINT64_C(1) << 32;
  count = static_cast<size_t>(std::min<uint64_t>(count, limit - address));
  if (count == 0) return;
  const uint64_t end = uint64_t{address} + count;

  // The runs this write touches: the one reaching up to the address, and every
  // run that starts within the write or right after it.
  auto first = runs_.upper_bound(address);
  if (first != runs_.begin()) {
    auto previous = std::prev(first);
    if (previous->first + uint64_t{previous->second.size()} >= address) first = previous;
  }
  uint64_t low = address;
  uint64_t high = end;
  auto last = first;
  for (; last != runs_.end() && last->first <= end; ++last) {
    low = std::min<uint64_t>(low, last->first);
    high = std::max<uint64_t>(high, last->first + uint64_t{last->second.size()});
  }

  // Grow the first run in place when it starts the merged range: a component
  // arriving packet by packet then appends with amortised growth.
  const bool growFirst = first != last && first->first == low;
  std::vector<uint8_t> fresh;
  std::vector<uint8_t>& merged = growFirst ? first->second : fresh;
  merged.resize(static_cast<size_t>(high - low), 0xFF);
  for (auto run = growFirst ? std::next(first) : first; run != last; ++run) {
    std::memcpy(merged.data() + (run->first - low), run->second.data(), run->second.size());
  }
  std::memcpy(merged.data() + (address - low), data, count);
  if (growFirst) {
    runs_.erase(std::next(first), last);
  } else {
    runs_.erase(first, last);
    runs_.emplace(static_cast<uint32_t>(low), std::move(fresh));
  }
}

std::vector<uint8_t> FlashMemory::read(uint32_t address, size_t count) const {
  std::vector<uint8_t> out(count, 0xFF);
  const uint64_t end = uint64_t{address} + count;
  auto run = runs_.upper_bound(address);
  if (run != runs_.begin()) --run;
  for (; run != runs_.end() && run->first < end; ++run) {
    const uint64_t from = std::max<uint64_t>(run->first, address);
    const uint64_t to = std::min<uint64_t>(run->first + uint64_t{run->second.size()}, end);
    if (from < to) {
      std::memcpy(out.data() + (from - address), run->second.data() + (from - run->first), to - from);
    }
  }
  return out;
}

}  // namespace corvantide::sim

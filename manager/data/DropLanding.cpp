// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/DropLanding.h"

#include <algorithm>

namespace corvantide {

std::array<Landing, kSlotCount> dropLanding(int target, int zone, DropSource source, int count,
                                            const std::function<bool(int slot)>& filled) {
  // Every slot starts as `None`, and an invalid target returns all of them as `None`.
  std::array<Landing, kSlotCount> landing{};
  landing.fill(Landing::None);
  if (!isValidSlot(target)) return landing;
  // Inserting within the same bank marks only the target slot, Before for zone 1 and After for
  // zone 2.
  if (source == DropSource::SameBank && zone != 0) {
    landing[target] = zone == 1 ? Landing::Before : Landing::After;
    return landing;
  }
  // A drop from elsewhere marks only the target. Otherwise `max(count, 1)` slots are marked, cut
  // at the last slot: target 126 with count 5 marks 126 and 127.
  const int last =
      source == DropSource::Elsewhere ? target : std::min(kSlotCount, target + std::max(count, 1)) - 1;
  for (int slot = target; slot <= last; ++slot)
    landing[slot] =
        source == DropSource::OtherBank && filled && filled(slot) ? Landing::Replaces : Landing::Lands;
  return landing;
}

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a block move of several ranges becomes insert requests: the unit
// applies each in turn, so later ranges are addressed where the earlier
// requests have left them, and the end result is the block move of the
// bank model (the selected slots, in order, in front of the target).
#include <vector>

#include "manager/data/SlotSelection.h"

namespace corvantide {

struct InsertStep {
  SlotSelection slots;  // one range
  int position = 0;
  bool operator==(const InsertStep&) const = default;
};

// One step per range; a single range gives one step with the whole selection.
std::vector<InsertStep> splitMove(int target, const SlotSelection& selection);

}  // namespace corvantide

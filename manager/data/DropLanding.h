// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a drop of slots onto a bank will land, shown while the slots are
// dragged: a drag within the bank inserts the block before or after the
// target slot (zones 1 and 2) or swaps it from the target on (zone 0); a drag
// from the other browser copies over the slots from the target on, replacing
// those that are filled.

#include <array>
#include <functional>

#include "manager/data/PatchData.h"

namespace corvantide {

enum class Landing { None, Lands, Replaces, Before, After };
enum class DropSource { SameBank, OtherBank, Elsewhere };

// `count`: the slots dragged; `filled`: whether a slot of the target bank holds something.
std::array<Landing, kSlotCount> dropLanding(int target, int zone, DropSource source, int count,
                                            const std::function<bool(int slot)>& filled);

}  // namespace corvantide

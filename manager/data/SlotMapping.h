// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Moves and swaps of slots expressed as a mapping: slot i of the result takes
// the content that slot mapping[i] held before. Every bank applies a mapping
// through one temporary copy of its slots, so records are never lost half-way.

#include <array>
#include <optional>

#include "manager/data/PatchData.h"
#include "manager/data/SlotSelection.h"

namespace corvantide {

using SlotMapping = std::array<int, kSlotCount>;

SlotMapping identityMapping();

// The selected slots taken out and put back as one block, in their order, in
// front of the slot that stood at `target` (128: at the end). Refused (no
// value) for an empty selection, a target outside 0..128, or a one-range
// selection whose target lies in or right behind the block.
std::optional<SlotMapping> blockMoveMapping(int target, const SlotSelection& selection);

// The i-th selected slot exchanged with slot target+i, for i ascending; overlap
// is resolved by that order alone. Pairs that reach past slot 127 are skipped.
SlotMapping pairwiseSwapMapping(int target, const SlotSelection& selection);

// The selected slots copied, in order, over slots target, target+1, ...
SlotMapping blockCopyMapping(int target, const SlotSelection& selection);

// What a swap does on a bank file: pairwise for one range, a block copy for
// several.
SlotMapping fileSwapMapping(int target, const SlotSelection& selection);

}  // namespace corvantide

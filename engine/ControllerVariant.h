// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sub-board and keyboard controllers come in two chip variants, and a
// package may carry code for either or both. Before a controller component
// is sent, the probe's finding decides whether it fits the unit.
#include <string_view>

#include "engine/SessionState.h"

namespace corvantide {

struct VariantMatch {
  bool applies = false;    // the target is a controller (1, 2, 4 or 5)
  std::string_view found;  // "Sub board is GD32F.", "keyboard is STM32F.", ...
  bool matches = false;    // the component is meant for the variant found
  // Whether the package also holds the component for the variant found; a
  // mismatching component is then passed over as a success.
  bool packageHasFound = false;
};

VariantMatch MatchControllerVariant(int targetId, const SessionState& state);

}  // namespace corvantide

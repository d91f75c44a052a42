// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ControllerVariant.h"

#include <array>

#include "package/ComponentTable.h"

namespace corvantide {
namespace {

// One row per controller target: whether it is the keyboard or the sub-board controller, and which
// chip variant its code is for.
struct VariantRule {
  int targetId;
  bool keyboard;  // false: the sub-board controller
  bool forGd32;   // the variant the component is built for
};

constexpr std::array<VariantRule, 4> kRules{{
    {kTargetStm32Sub, false, false},
    {kTargetGd32Sub, false, true},
    {kTargetStm32F030Keys, true, false},
    {kTargetGd32F330Keys, true, true},
}};

}  // namespace

VariantMatch MatchControllerVariant(int targetId, const SessionState& state) {
  VariantMatch match;
  // A target that no rule names leaves applies false and every other field at its default.
  for (const VariantRule& rule : kRules) {
    if (rule.targetId != targetId) continue;
    // For example, kTargetGd32Sub with subBoardIsGd32 false gives found "Sub board is STM32F.",
    // matches false, and packageHasFound taken from packageHasStm32Code.
    const bool gd32 = rule.keyboard ? state.keyboardIsGd32 : state.subBoardIsGd32;
    match.applies = true;
    if (rule.keyboard) {
      match.found = gd32 ? "keyboard is GD32F." : "keyboard is STM32F.";
      match.packageHasFound = gd32 ? state.packageHasGd32F330 : state.packageHasStm32F030;
    } else {
      match.found = gd32 ? "Sub board is GD32F." : "Sub board is STM32F.";
      match.packageHasFound = gd32 ? state.packageHasGd32Code : state.packageHasStm32Code;
    }
    match.matches = gd32 == rule.forGd32;
  }
  return match;
}

}  // namespace corvantide

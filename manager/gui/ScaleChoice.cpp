// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/ScaleChoice.h"

#include <algorithm>
#include <cmath>

namespace corvantide::ScaleChoice {
namespace {

constexpr double kSmallest = 0.6;
constexpr double kStep = 0.1;
constexpr double kBonusBelow = 0.8;
constexpr double kBonus = 0.2;
// Steps are counted in decimal tenths: a scale of exactly 1.0 is step 4, not
// the 3.9999... that binary floating point makes of (1.0 - 0.6) / 0.1.
constexpr double kRounding = 1e-9;

}  // namespace

float scaleOf(int index) {
  return static_cast<float>(kSmallest + kStep * index);
}

juce::String textOf(int index) {
  return juce::String(60 + 10 * index) + "%";
}

int automaticId(int usableWidth, int usableHeight) {
  double scale = std::min(static_cast<double>(usableWidth) / kDesignWidth,
                          static_cast<double>(usableHeight) / kDesignHeight);
  scale = std::max(scale, kSmallest);
  if (scale < kBonusBelow) scale += kBonus;
  const int id = 1 + static_cast<int>(std::trunc((scale - kSmallest) / kStep + kRounding));
  return std::clamp(id, 1, kEntries);
}

}  // namespace corvantide::ScaleChoice

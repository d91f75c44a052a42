// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/RepaintBeneath.h"

namespace corvantide {

void repaintBeneath(const juce::Component& leaving) {
  if (!leaving.isOnDesktop()) return;
  const auto area = leaving.getScreenBounds();
  auto& desktop = juce::Desktop::getInstance();
  for (int i = 0; i < desktop.getNumComponents(); ++i) {
    auto* window = desktop.getComponent(i);
    if (window == nullptr || window == &leaving || !window->isShowing()) continue;
    // A pixel more on each side: the scaled edges round either way.
    const auto local = window->getLocalArea(nullptr, area).expanded(1);
    if (local.intersects(window->getLocalBounds())) window->repaint(local);
  }
}

}  // namespace corvantide

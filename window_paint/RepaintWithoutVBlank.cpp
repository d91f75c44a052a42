// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_paint/RepaintWithoutVBlank.h"

#include <utility>
#include <vector>

namespace corvantide {
namespace {

// A window painting may run the system's messages, which may close windows:
// each peer is checked before its turn.
void repaintEveryWindowNow() {
  std::vector<juce::ComponentPeer*> peers;
  for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
    peers.push_back(juce::ComponentPeer::getPeer(i));
  for (auto* peer : peers)
    if (juce::ComponentPeer::isValidPeer(peer)) peer->performAnyPendingRepaintsNow();
}

}  // namespace

RepaintWithoutVBlank::RepaintWithoutVBlank(juce::Component& mainWindow)
    : vblank_(&mainWindow, [this] { signalled_ = true; }) {
  startTimer(kFirstLookMs);
}

RepaintWithoutVBlank::~RepaintWithoutVBlank() {
  stopTimer();
}

void RepaintWithoutVBlank::timerCallback() {
  // The signal came since the last look: JUCE repaints by it.
  if (std::exchange(signalled_, false)) {
    standingIn_ = false;
    if (getTimerInterval() != kLookWhileSignalledMs) startTimer(kLookWhileSignalledMs);
    return;
  }
  if (!std::exchange(standingIn_, true)) startTimerHz(kStandInHz);
  repaintEveryWindowNow();
}

}  // namespace corvantide

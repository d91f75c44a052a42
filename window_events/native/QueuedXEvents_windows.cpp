// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_events/QueuedXEvents.h"

namespace corvantide {

// Windows hands a window's messages over one by one: none wait unseen.
QueuedXEvents::QueuedXEvents(juce::Component& mainWindow) : mainWindow_(mainWindow) {}

QueuedXEvents::~QueuedXEvents() = default;

void QueuedXEvents::timerCallback() {}

}  // namespace corvantide

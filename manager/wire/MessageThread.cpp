// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/wire/MessageThread.h"

namespace corvantide {

PostToMessageThread juceMessageThread() {
  // Each call is queued on JUCE's message loop and runs later on the message thread.
  return [](std::function<void()> call) { juce::MessageManager::callAsync(std::move(call)); };
}

}  // namespace corvantide

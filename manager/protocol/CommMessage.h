// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A request or response travelling through JUCE's message loop: a posted,
// reference-counted message that carries a command code.
#include <juce_events/juce_events.h>

#include <cstdint>

namespace corvantide {

class CommMessage : public juce::Message {
 public:
  explicit CommMessage(int32_t commandCode) : code(commandCode) {}
  const int32_t code;
};

}  // namespace corvantide

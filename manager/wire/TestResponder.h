// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fixed answers the manager gives when a request arrives from the link
// (a loop-back check of the wire; the unit never sends requests).
#include <cstdint>

namespace corvantide {

// Largest answer TestResponder writes.
constexpr int kTestResponderRoom = 66;

// payload: a received payload with an even code. Writes the answer payload
// and returns its length; 0 when the code has no answer.
int TestResponder(const uint8_t* payload, int length, uint8_t* answer);

}  // namespace corvantide

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The identity a unit in update mode gives in its "hello" reply: nine
// characters naming its edition.
#include <cstdint>

namespace corvantide {

inline constexpr int kIdentityTagSize = 9;
// Packet offset of the tag in a "hello" reply.
inline constexpr int kIdentityTagOffset = 16;

// "i am CTFS" for 1 (Fullsize), "i am CTCP" 2, "i am CTWD" 3, "i am CTGR" 4;
// nullptr for any other edition.
const char* IdentityTag(int edition);

// The edition whose tag the nine bytes hold, or 0 when they hold none.
int EditionFromTag(const uint8_t* bytes);

}  // namespace corvantide

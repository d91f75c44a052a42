// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/IdentityTags.h"

#include <cstring>

namespace corvantide {

namespace {
// Ordered by edition, so the tag for edition n is at index n-1.
constexpr const char* kTags[] = {"i am CTFS", "i am CTCP", "i am CTWD", "i am CTGR"};
}

const char* IdentityTag(int edition) {
  return edition >= 1 && edition <= 4 ? kTags[edition - 1] : nullptr;
}

// Compares exactly kIdentityTagSize bytes with no terminator, so bytes must point to at least nine
// readable bytes.
int EditionFromTag(const uint8_t* bytes) {
  for (int edition = 1; edition <= 4; ++edition) {
    if (std::memcmp(bytes, kTags[edition - 1], kIdentityTagSize) == 0) return edition;
  }
  return 0;
}

}  // namespace corvantide

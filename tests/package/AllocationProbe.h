// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Watches the test binary's heap: the largest single request since reset(),
// and a ceiling above which requests fail as if memory had run out.
#include <cstddef>

namespace corvantide::testkit {

struct AllocationProbe {
  // Clears the largest request and removes the ceiling.
  static void reset();
  static size_t largestRequest();
  // Requests larger than bytes fail from now until reset().
  static void failAbove(size_t bytes);
};

}  // namespace corvantide::testkit

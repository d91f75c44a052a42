// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counts the bytes the program holds through operator new, and the most it
// held since the last reset. Counting the allocator gives the same figure on
// every run, whatever the page cache or the kernel's accounting does.
#include <cstddef>

namespace corvantide::bench {

struct HeapMeter {
  static size_t current();
  // Starts a new high-water mark at the current holding.
  static void resetPeak();
  static size_t peak();
};

}  // namespace corvantide::bench

// SPDX-License-Identifier: GPL-3.0-or-later
#include "AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

// The largest size passed to operator new since reset(); it is atomic because any thread may
// allocate.
std::atomic<size_t> gLargest{0};
// The maximum value means no ceiling.
std::atomic<size_t> gCeiling{std::numeric_limits<size_t>::max()};

}  // namespace

namespace corvantide::testkit {

void AllocationProbe::reset() {
  gLargest = 0;
  gCeiling = std::numeric_limits<size_t>::max();
}

size_t AllocationProbe::largestRequest() {
  return gLargest;
}

void AllocationProbe::failAbove(size_t bytes) {
  gCeiling = bytes;
}

}  // namespace corvantide::testkit

// The loop raises gLargest only when size is larger; a failed exchange reloads seen and tries
// again. A zero-byte request allocates 1 byte. Requests over the ceiling throw std::bad_alloc.
void* operator new(size_t size) {
  size_t seen = gLargest.load();
  while (size > seen && !gLargest.compare_exchange_weak(seen, size)) {
  }
  if (size <= gCeiling) {
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  }
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
  std::free(p);
}

#include "tests/support/ReplacedNewForms.inc"

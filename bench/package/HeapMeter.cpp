// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeapMeter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> gCurrent{0};
std::atomic<size_t> gPeak{0};

void raisePeak(size_t now) {
  size_t seen = gPeak.load();
  while (now > seen && !gPeak.compare_exchange_weak(seen, now)) {
  }
}

}  // namespace

namespace corvantide::bench {

size_t HeapMeter::current() {
  return gCurrent;
}
void HeapMeter::resetPeak() {
  gPeak = gCurrent.load();
}
size_t HeapMeter::peak() {
  return gPeak;
}

}  // namespace corvantide::bench

// The usable size is counted on both sides so that the books balance.
void* operator new(size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (!p) throw std::bad_alloc();
  raisePeak(gCurrent += malloc_usable_size(p));
  return p;
}

void operator delete(void* p) noexcept {
  if (!p) return;
  gCurrent -= malloc_usable_size(p);
  std::free(p);
}

#include "tests/support/ReplacedNewForms.inc"

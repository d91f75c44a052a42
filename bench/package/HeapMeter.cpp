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

// Every form of new and delete is replaced, so that no runtime's own array or
// nothrow form escapes the count. The usable size is counted on both sides so
// that the books balance.
void* operator new(size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (!p) throw std::bad_alloc();
  raisePeak(gCurrent += malloc_usable_size(p));
  return p;
}

void* operator new[](size_t size) {
  return operator new(size);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}

void operator delete(void* p) noexcept {
  if (!p) return;
  gCurrent -= malloc_usable_size(p);
  std::free(p);
}

void operator delete[](void* p) noexcept {
  operator delete(p);
}
void operator delete(void* p, size_t) noexcept {
  operator delete(p);
}
void operator delete[](void* p, size_t) noexcept {
  operator delete(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  operator delete(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  operator delete(p);
}

#include "AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

std::atomic<size_t> gLargest{0};
std::atomic<size_t> gCeiling{std::numeric_limits<size_t>::max()};

}  // namespace

namespace corvantide::test {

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

}  // namespace corvantide::test

// Every form of new and delete is replaced: sanitizer runtimes supply their
// own array and nothrow forms, which would otherwise bypass the probe.
void* operator new(size_t size) {
  size_t seen = gLargest.load();
  while (size > seen && !gLargest.compare_exchange_weak(seen, size)) {
  }
  if (size <= gCeiling) {
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  }
  throw std::bad_alloc();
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
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

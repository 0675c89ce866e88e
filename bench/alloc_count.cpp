// Replaces the global allocation functions of the bench program to count allocations per
// thread. Every form of operator new ends in CountedNew, every form of delete in free.
#include "alloc_count.h"

#include <cstdlib>
#include <new>

namespace {

// Each thread has its own counter, so counting needs no lock or atomic. A caller measures a step
// by reading it before and after on one thread; allocations made by other threads do not show in
// the difference.
thread_local uint64_t allocations = 0;

void* CountedNew(std::size_t size) {
  ++allocations;
  // malloc(0) may return null, which the test below would take for exhausted memory, so an empty
  // request asks for one byte.
  if (size == 0) size = 1;
  if (void* p = std::malloc(size)) return p;
  throw std::bad_alloc();
}

void* CountedAlignedNew(std::size_t size, std::align_val_t align) {
  ++allocations;
  const auto a = static_cast<std::size_t>(align);
  // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 100 bytes
  // at alignment 64 become 163 / 64 * 64 = 128. A size of 0 stays 0 and is raised to one full unit
  // below.
  size = (size + a - 1) / a * a;
  if (size == 0) size = a;
  if (void* p = std::aligned_alloc(a, size)) return p;
  throw std::bad_alloc();
}

}  // namespace

uint64_t ks::bench::AllocationCount() {
  return allocations;
}

void* operator new(std::size_t size) {
  return CountedNew(size);
}
void* operator new[](std::size_t size) {
  return CountedNew(size);
}
// The nothrow forms report failure as null, so the bad_alloc from CountedNew must end here:
// leaving a noexcept function would terminate the program. The failed attempt has still been
// counted.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return CountedNew(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return CountedNew(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) {
  return CountedAlignedNew(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return CountedAlignedNew(size, align);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
// Memory from aligned_alloc is released by free just like that of malloc, so the alignment can be
// ignored.
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}

#pragma once
// Heap allocations of this thread, counted by the bench program's own global operator new
// (alloc_count.cpp), so a benchmark can report how many a step of the game makes.
#include <cstdint>

namespace ks::bench {

/// Allocations made by this thread so far.
uint64_t AllocationCount();

}  // namespace ks::bench

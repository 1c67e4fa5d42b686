#pragma once

#include <cstdint>

namespace bench {

// Heap allocations the program has made so far. Linking this counter replaces the global
// operator new and delete, so every allocation through them is counted.
std::uint64_t heapAllocations();

// Counts one allocation made outside operator new (a library's own allocator hook).
void countHeapAllocation();

}  // namespace bench

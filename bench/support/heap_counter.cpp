#include "support/heap_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::uint64_t> allocations{0};

// Kept out of line so that the compiler does not pair a `new` it sees with this `free`.
[[gnu::noinline]] void release(void* block) {
  std::free(block);
}

}  // namespace

namespace bench {

std::uint64_t heapAllocations() {
  return allocations.load(std::memory_order_relaxed);
}

void countHeapAllocation() {
  allocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace bench

void* operator new(std::size_t size) {
  bench::countHeapAllocation();
  if (void* block = std::malloc(size == 0 ? 1 : size)) {
    return block;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* block) noexcept {
  release(block);
}
void operator delete[](void* block) noexcept {
  release(block);
}
void operator delete(void* block, std::size_t) noexcept {
  release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  release(block);
}

#pragma once

#include <cstddef>

namespace engine::detail {

// Frames of routines come from free lists by size, kept per thread and cut from chunks that double
// as a size runs dry: a soldier's hundredth turn or shot reuses the frame of an earlier one instead
// of asking the heap. Frames larger than the largest class go to the heap directly.
void* allocateRoutineFrame(std::size_t size);
void releaseRoutineFrame(void* frame, std::size_t size) noexcept;

}  // namespace engine::detail

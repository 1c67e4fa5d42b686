#include "platform/engine/routine_frame_pool.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <new>
#include <vector>

namespace engine::detail {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB
constexpr std::size_t kFirstChunk = 8;

struct FreeFrame {
  FreeFrame* next;
};

// The free frames of one thread, cut from chunks that double in size as a class runs dry, so that
// a thousand soldiers starting their first turn cost a handful of heap calls. The chunks go back
// to the heap when the thread ends.
class FramePool {
 public:
  FramePool() { alive() = true; }
  ~FramePool() {
    alive() = false;
    // A frame still out (a routine outliving its thread) keeps every chunk: it may sit in any.
    if (outstanding_ != 0) {
      return;
    }
    for (void* chunk : chunks_) {
      ::operator delete(chunk);
    }
  }
  FramePool(const FramePool&) = delete;
  FramePool& operator=(const FramePool&) = delete;

  // Frames released once the thread's pool is torn down are left alone: they live in its chunks.
  static bool& alive() {
    thread_local bool flag = false;
    return flag;
  }

  void* take(std::size_t sizeClass) {
    FreeFrame*& head = heads_[sizeClass];
    if (head == nullptr) {
      grow(sizeClass);
    }
    FreeFrame* frame = head;
    head = frame->next;
    ++outstanding_;
    return frame;
  }
  void give(void* frame, std::size_t sizeClass) {
    auto* free = static_cast<FreeFrame*>(frame);
    free->next = heads_[sizeClass];
    heads_[sizeClass] = free;
    --outstanding_;
  }

 private:
  void grow(std::size_t sizeClass) {
    const std::size_t size = (sizeClass + 1) * kGranule;
    const std::size_t count = std::max(kFirstChunk, made_[sizeClass]);
    chunks_.reserve(chunks_.size() + 1);
    auto* chunk = static_cast<unsigned char*>(::operator new(size* count));
    chunks_.push_back(chunk);
    made_[sizeClass] += count;
    for (std::size_t i = count; i-- > 0;) {
      auto* free = reinterpret_cast<FreeFrame*>(chunk + i * size);
      free->next = heads_[sizeClass];
      heads_[sizeClass] = free;
    }
  }

  std::array<FreeFrame*, kClasses> heads_{};
  std::array<std::size_t, kClasses> made_{};
  std::vector<void*> chunks_;
  std::ptrdiff_t outstanding_ = 0;
};

FramePool& pool() {
  thread_local FramePool threadPool;
  return threadPool;
}

std::size_t sizeClassOf(std::size_t size) {
  return size == 0 ? 0 : (size - 1) / kGranule;
}

}  // namespace

void* allocateRoutineFrame(std::size_t size) {
  const std::size_t sizeClass = sizeClassOf(size);
  if (sizeClass >= kClasses) {
    return ::operator new(size);
  }
  return pool().take(sizeClass);
}

void releaseRoutineFrame(void* frame, std::size_t size) noexcept {
  const std::size_t sizeClass = sizeClassOf(size);
  if (sizeClass >= kClasses) {
    ::operator delete(frame);
    return;
  }
  if (FramePool::alive()) {
    pool().give(frame, sizeClass);
  }
}

}  // namespace engine::detail

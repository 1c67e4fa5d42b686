#include "platform/engine/routine_frame_pool.h"

#include <array>
#include <new>

namespace engine::detail {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB

struct FreeFrame {
  FreeFrame* next;
};

// The free frames of one thread, returned to the heap when the thread ends.
class FramePool {
 public:
  FramePool() { alive() = true; }
  ~FramePool() {
    alive() = false;
    for (FreeFrame*& head : heads_) {
      while (head != nullptr) {
        FreeFrame* next = head->next;
        ::operator delete(head);
        head = next;
      }
    }
  }
  FramePool(const FramePool&) = delete;
  FramePool& operator=(const FramePool&) = delete;

  // Frames released while the thread's pool is being torn down go straight to the heap.
  static bool& alive() {
    thread_local bool flag = false;
    return flag;
  }

  void* take(std::size_t sizeClass) {
    FreeFrame*& head = heads_[sizeClass];
    if (head == nullptr) {
      return ::operator new((sizeClass + 1) * kGranule);
    }
    FreeFrame* frame = head;
    head = frame->next;
    return frame;
  }
  void give(void* frame, std::size_t sizeClass) {
    auto* free = static_cast<FreeFrame*>(frame);
    free->next = heads_[sizeClass];
    heads_[sizeClass] = free;
  }

 private:
  std::array<FreeFrame*, kClasses> heads_{};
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
  if (sizeClass >= kClasses || !FramePool::alive()) {
    ::operator delete(frame);
    return;
  }
  pool().give(frame, sizeClass);
}

}  // namespace engine::detail

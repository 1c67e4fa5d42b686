/*
 * Queues work under a lock from any thread and runs it once per frame on the thread that drives
 * the engine.
 */
#include "platform/kits/main_thread_dispatcher.h"

namespace engine {

MainThreadDispatcher::MainThreadDispatcher(Engine& engine) : engine_(engine) {
  engine_.addSystem(FrameStage::Input, SystemOrder::MainThreadDispatch, *this);
}

MainThreadDispatcher::~MainThreadDispatcher() {
  engine_.removeSystem(*this);
}

void MainThreadDispatcher::post(std::function<void()> work) {
  if (!work) {
    return;
  }
  std::lock_guard lock(mutex_);
  queued_.push_back(std::move(work));
}

std::size_t MainThreadDispatcher::pendingCount() const {
  std::lock_guard lock(mutex_);
  return queued_.size();
}

void MainThreadDispatcher::runStage(FrameStage) {
  {
    std::lock_guard lock(mutex_);
    if (queued_.empty()) {
      return;
    }
    // Swapping keeps both buffers' capacity, so a steady flow of posts allocates nothing here.
    running_.swap(queued_);
  }
  // Runs without the lock, because work that calls post() would otherwise deadlock on the mutex.
  // Such posts land in the other buffer.
  for (auto& work : running_) {
    work();
  }
  running_.clear();
}

}  // namespace engine

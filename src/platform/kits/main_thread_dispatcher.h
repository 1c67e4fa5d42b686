#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "platform/engine/engine.h"

namespace engine {

// Brings work from service threads back to the main thread. Anything posted, from any thread,
// runs on the main thread during the next frame's input stage, in the order it was posted; work
// posted while the queue runs waits for the frame after.
class MainThreadDispatcher final : public FrameSystem {
 public:
  // Joins the engine's input stage until destroyed; the engine must outlive the dispatcher.
  explicit MainThreadDispatcher(Engine& engine);
  ~MainThreadDispatcher() override;
  MainThreadDispatcher(const MainThreadDispatcher&) = delete;
  MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

  void post(std::function<void()> work);
  std::size_t pendingCount() const;

  void runStage(FrameStage stage) override;

 private:
  Engine& engine_;
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queued_;
  std::vector<std::function<void()>> running_;
};

}  // namespace engine

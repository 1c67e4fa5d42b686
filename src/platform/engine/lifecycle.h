#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object_table.h"

namespace engine {

class GameObject;

// Components of one per-frame callback. Removal leaves a hole that is swept after the pass, and
// a pass walks only the entries present when it began, so callbacks may add, enable, disable or
// destroy components while the list is being walked.
class PhaseList {
 public:
  void add(Component* component, std::int32_t& slot);
  void remove(std::int32_t& slot);
  std::size_t size() const { return items_.size(); }

  template <class F>
  void forEach(F&& call) {
    ++walking_;
    const std::size_t count = items_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (Component* c = items_[i]) {
        call(*c);
      }
    }
    --walking_;
    sweep();
  }

 private:
  void sweep();

  std::vector<Component*> items_;
  std::vector<std::int32_t*> slots_;
  int walking_ = 0;
  bool holes_ = false;
};

// Runs the component lifecycle: activation and enabling, pending starts, the per-frame lists and
// destruction at the end of the frame.
class Lifecycle {
 public:
  Lifecycle() = default;
  Lifecycle(const Lifecycle&) = delete;
  Lifecycle& operator=(const Lifecycle&) = delete;

  void runPendingStarts();
  void runPhase(Phase phase);
  void broadcastApplicationPause(bool paused);
  PhaseList& phaseList(Phase phase) { return lists_[static_cast<std::size_t>(phase)]; }

  // Recomputes the active-in-hierarchy state of an object and its subtree, running Awake,
  // OnEnable and OnDisable where it changes.
  void propagateActive(GameObject& object);
  void componentAttached(Component& component);
  void componentEnabledChanged(Component& component);

  void destroyLater(GameObject& object);
  void destroyLater(Component& component);
  // Destroys at once, with OnDisable and OnDestroy (scene unloads and shutdown).
  void destroyNow(GameObject& object);
  void flushDestroyed();
  std::size_t pendingDestroyCount() const { return destroyQueue_.size(); }

 private:
  void wake(Component& component);
  void sleep(Component& component);
  void registerLive(Component& component);
  void unregisterLive(Component& component);
  void markDestroyed(GameObject& object);
  void callOnDestroy(GameObject& object);
  void destroyComponentNow(Component& component);

  std::array<PhaseList, kPhaseCount> lists_;
  PhaseList pendingStarts_;
  std::vector<Component*> startBatch_;
  std::vector<ObjectId> destroyQueue_;
};

}  // namespace engine

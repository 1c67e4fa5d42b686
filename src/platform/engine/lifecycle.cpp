/*
 * Drives components through Awake, OnEnable, Start, the per-frame callbacks, OnDisable and
 * OnDestroy. Activation changes run down the object tree and reach wake() or sleep(), which set
 * live_ and put the component in, or take it out of, the phase lists. A component that has not
 * started waits in pendingStarts_ and joins the phase lists only after its Start. Flags are set
 * before the callback they concern, because callbacks may call back into this class.
 */
#include "platform/engine/lifecycle.h"

#include <algorithm>
#include <iterator>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace engine {

// `slot` belongs to the component and holds its index here, or a negative value when it is not
// listed. The list keeps a pointer to it so that it can correct the index when entries move.
void PhaseList::add(Component* component, std::int32_t& slot) {
  if (slot >= 0) {
    return;
  }
  slot = static_cast<std::int32_t>(items_.size());
  items_.push_back(component);
  slots_.push_back(&slot);
}

void PhaseList::remove(std::int32_t& slot) {
  if (slot < 0) {
    return;
  }
  const auto index = static_cast<std::size_t>(slot);
  slot = -1;
  // Entries must not shift under a running pass. The slot pointer is cleared as well, because the
  // component may be gone by the time sweep() runs.
  if (walking_ > 0) {
    items_[index] = nullptr;
    slots_[index] = nullptr;
    holes_ = true;
    return;
  }
  // Filling the gap with the last entry avoids shifting the rest but changes the order: removing B
  // from A, B, C, D leaves A, D, C.
  const std::size_t last = items_.size() - 1;
  if (index != last) {
    items_[index] = items_[last];
    slots_[index] = slots_[last];
    *slots_[index] = static_cast<std::int32_t>(index);
  }
  items_.pop_back();
  slots_.pop_back();
}

// Waits until the outermost pass has ended, then closes the holes in order and writes each
// survivor's new index back to its slot.
void PhaseList::sweep() {
  if (walking_ > 0 || !holes_) {
    return;
  }
  std::size_t out = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i] != nullptr) {
      items_[out] = items_[i];
      slots_[out] = slots_[i];
      *slots_[out] = static_cast<std::int32_t>(out);
      ++out;
    }
  }
  items_.resize(out);
  slots_.resize(out);
  holes_ = false;
}

namespace {
constexpr PhaseMask bit(Phase p) {
  return static_cast<PhaseMask>(1u << static_cast<unsigned>(p));
}
}  // namespace

void Lifecycle::runPendingStarts() {
  // Starts may enable further components; those start in this same pass.
  while (pendingStarts_.size() > 0) {
    std::vector<Component*>& batch = startBatch_;
    batch.clear();
    pendingStarts_.forEach([&](Component& c) { batch.push_back(&c); });
    // The batch leaves the list before any Start runs, so a component enabled during a Start is
    // queued afresh and gets its turn in the next round of the loop.
    for (Component* c : batch) {
      pendingStarts_.remove(c->startSlot_);
    }
    for (Component* c : batch) {
      // An earlier Start in the batch may have disabled this one. It stays unstarted, and wake()
      // queues it again when it is next enabled.
      if (!c->live_ || c->started_) {
        continue;
      }
      // Set before the call, so that a component switched off and on inside its own Start is not
      // queued for a second one.
      c->started_ = true;
      c->Start();
      // If Start switched the component off and on, wake() has registered it already and add()
      // ignores the repeat.
      if (c->live_) {
        registerLive(*c);
      }
    }
  }
}

void Lifecycle::runPhase(Phase phase) {
  PhaseList& list = lists_[static_cast<std::size_t>(phase)];
  switch (phase) {
    case Phase::FixedUpdate:
      list.forEach([](Component& c) { c.FixedUpdate(); });
      break;
    case Phase::Update:
      list.forEach([](Component& c) { c.Update(); });
      break;
    case Phase::LateUpdate:
      list.forEach([](Component& c) { c.LateUpdate(); });
      break;
    case Phase::PostRender:
      list.forEach([](Component& c) { c.OnPostRender(); });
      break;
    // The pause callback needs an argument, so it goes through broadcastApplicationPause()
    // instead.
    case Phase::ApplicationPause:
    case Phase::Count:
      break;
  }
}

void Lifecycle::broadcastApplicationPause(bool paused) {
  lists_[static_cast<std::size_t>(Phase::ApplicationPause)].forEach(
      [paused](Component& c) { c.OnApplicationPause(paused); });
}

void Lifecycle::registerLive(Component& c) {
  for (std::size_t p = 0; p < kPhaseCount; ++p) {
    if ((c.phases_ & bit(static_cast<Phase>(p))) != 0) {
      lists_[p].add(&c, c.phaseSlots_[p]);
    }
  }
}

// Tries each list without looking at the mask, since remove() ignores a negative slot. A component
// still waiting for its Start is dropped too.
void Lifecycle::unregisterLive(Component& c) {
  for (std::size_t p = 0; p < kPhaseCount; ++p) {
    lists_[p].remove(c.phaseSlots_[p]);
  }
  pendingStarts_.remove(c.startSlot_);
}

void Lifecycle::wake(Component& c) {
  if (c.destroyed_) {
    return;
  }
  GameObject& owner = *c.owner_;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
    // Awake may have deactivated the owner or destroyed the component; then OnEnable must not
    // follow.
    if (!owner.activeInHierarchy_ || c.destroyed_) {
      return;
    }
  }
  // live_ guards against a second OnEnable. It is set before the callback so that a disable from
  // inside OnEnable is seen and undone properly.
  if (c.enabled_ && !c.live_) {
    c.live_ = true;
    if (c.started_) {
      registerLive(c);
    } else {
      pendingStarts_.add(&c, c.startSlot_);
    }
    c.OnEnable();
  }
}

void Lifecycle::sleep(Component& c) {
  if (c.live_) {
    c.live_ = false;
    unregisterLive(c);
    c.OnDisable();
  }
  // Runs for disabled components too, since their coroutines can outlive a disable.
  c.StopAllCoroutines();
}

// A root takes its parent state from its scene, and an object with neither parent nor scene is
// inactive. When the state does not change the subtree is left alone, as it depends on this object
// only through that state.
void Lifecycle::propagateActive(GameObject& o) {
  const bool parentActive = o.parent_ != nullptr ? o.parent_->activeInHierarchy_
                                                 : (o.scene_ != nullptr && o.scene_->live_);
  const bool shouldBeActive = o.activeSelf_ && parentActive && !o.destroyed_;
  if (shouldBeActive == o.activeInHierarchy_) {
    return;
  }
  o.activeInHierarchy_ = shouldBeActive;
  // Walked by index with the size read each time, because a callback may add components and so
  // move the vector's storage.
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    if (o.activeInHierarchy_ != shouldBeActive) {
      // A callback flipped the object again; that nested change has done the rest.
      return;
    }
    Component& c = *o.components_[i];
    if (shouldBeActive) {
      wake(c);
    } else {
      sleep(c);
    }
  }
  for (std::size_t i = 0; i < o.children_.size(); ++i) {
    if (o.activeInHierarchy_ != shouldBeActive) {
      return;
    }
    propagateActive(*o.children_[i]);
  }
}

void Lifecycle::componentAttached(Component& c) {
  if (c.owner_->activeInHierarchy_) {
    wake(c);
  }
}

void Lifecycle::componentEnabledChanged(Component& c) {
  if (!c.owner_->activeInHierarchy_ || c.destroyed_) {
    return;
  }
  if (c.enabled_) {
    // Disabling just the component leaves its coroutines running, unlike sleep().
    wake(c);
  } else if (c.live_) {
    c.live_ = false;
    unregisterLive(c);
    c.OnDisable();
  }
}

// Queues the id and not a pointer: flushDestroyed() looks it up again and skips what is already
// gone.
void Lifecycle::destroyLater(GameObject& o) {
  if (o.destroyed_) {
    return;
  }
  destroyQueue_.push_back(o.id());
}

void Lifecycle::destroyLater(Component& c) {
  if (c.destroyed_) {
    return;
  }
  destroyQueue_.push_back(c.id());
}

// The whole subtree is marked before any callback runs, so nothing in it can be activated again or
// queued for destruction as an object.
void Lifecycle::markDestroyed(GameObject& o) {
  o.destroyed_ = true;
  for (const auto& child : o.children_) {
    markDestroyed(*child);
  }
}

// Goes from parent to children. Only components that had their Awake get OnDestroy, but all are
// marked as destroyed.
void Lifecycle::callOnDestroy(GameObject& o) {
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.awoken_ && !c.destroyed_) {
      c.destroyed_ = true;
      c.OnDestroy();
    }
    c.destroyed_ = true;
  }
  for (std::size_t i = 0; i < o.children_.size(); ++i) {
    callOnDestroy(*o.children_[i]);
  }
}

void Lifecycle::destroyNow(GameObject& o) {
  if (o.destroyed_) {
    return;
  }
  markDestroyed(o);
  // Every object of the subtree leaves the hierarchy: OnDisable and routines stopped.
  const bool wasActive = o.activeInHierarchy_;
  if (wasActive) {
    propagateActive(o);
  }
  callOnDestroy(o);
  // Holds the object until the function returns, so its destructor runs after it has left the list
  // of its parent or scene.
  std::unique_ptr<GameObject> owned;
  // Searched from the back: a scene unload destroys its last root each time, which keeps that
  // linear instead of quadratic in the number of roots.
  auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
    auto it =
        std::find_if(list.rbegin(), list.rend(), [&](const auto& p) { return p.get() == &o; });
    if (it != list.rend()) {
      owned = std::move(*it);
      // A reverse iterator's base() points one element further on, hence the step before
      // converting.
      list.erase(std::next(it).base());
    }
  };
  if (o.parent_ != nullptr) {
    take(o.parent_->children_);
  } else if (o.scene_ != nullptr) {
    take(o.scene_->roots_);
  }
}

void Lifecycle::destroyComponentNow(Component& c) {
  if (c.destroyed_) {
    return;
  }
  // Comes first so that OnDisable precedes OnDestroy.
  sleep(c);
  c.destroyed_ = true;
  if (c.awoken_) {
    c.OnDestroy();
  }
  auto& list = c.owner_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.end()) {
    // Moved out first, so the component is freed only after its entry has left the list.
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
  }
}

void Lifecycle::flushDestroyed() {
  // OnDestroy may destroy more objects; they go in this same flush.
  for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
    Object* target = ObjectTable::get(destroyQueue_[i]);
    if (target == nullptr) {
      continue;
    }
    if (auto* object = dynamic_cast<GameObject*>(target)) {
      destroyNow(*object);
    } else if (auto* component = dynamic_cast<Component*>(target)) {
      destroyComponentNow(*component);
    }
  }
  destroyQueue_.clear();
}

}  // namespace engine

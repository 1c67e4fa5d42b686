/*
 * Turns the overlapping pairs of each step into enter and exit calls by comparing them with those
 * of the step before. A step runs beginStep(), then add() per pair, then deliver(). Pairs hold ids
 * instead of pointers, so a collider destroyed in the meantime is looked up as null and not
 * reached through a dangling pointer.
 */
#include "platform/physics/trigger_tracker.h"

#include <algorithm>
#include <tuple>

#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"

namespace engine::physics {
namespace {

Collider* find(ObjectId id) {
  // An id names one object for its whole life, so a live id of a collider is that collider.
  return static_cast<Collider*>(ObjectTable::get(id));
}

}  // namespace

bool TriggerTracker::before(const Pair& a, const Pair& b) {
  return std::tie(a.trigger.index, a.trigger.generation, a.other.index, a.other.generation) <
         std::tie(b.trigger.index, b.trigger.generation, b.other.index, b.other.generation);
}

bool TriggerTracker::same(const Pair& a, const Pair& b) {
  return a.trigger == b.trigger && a.other == b.other;
}

void TriggerTracker::add(const Collider& trigger, const Collider& other) {
  current_.push_back(Pair{trigger.id(), other.id()});
}

void TriggerTracker::deliver() {
  // The set differences need both lists in this order. With A, B before and C, B, B now, the list
  // becomes B, C; A has ended and C has begun.
  std::sort(current_.begin(), current_.end(), before);
  current_.erase(std::unique(current_.begin(), current_.end(), same), current_.end());
  ended_.clear();
  begun_.clear();
  std::set_difference(previous_.begin(), previous_.end(), current_.begin(), current_.end(),
                      std::back_inserter(ended_), before);
  std::set_difference(current_.begin(), current_.end(), previous_.begin(), previous_.end(),
                      std::back_inserter(begun_), before);
  // Done before any callback, so this step's pairs are already the baseline for the next one.
  std::swap(previous_, current_);
  // Callbacks may move, deactivate or destroy anything; every call checks both sides again.
  for (const Pair& pair : ended_) {
    notify(pair.trigger, pair.other, false);
    notify(pair.other, pair.trigger, false);
  }
  for (const Pair& pair : begun_) {
    notify(pair.trigger, pair.other, true);
    notify(pair.other, pair.trigger, true);
  }
}

void TriggerTracker::notify(ObjectId target, ObjectId other, bool enter) {
  for (std::size_t i = 0;; ++i) {
    Collider* self = find(target);
    Collider* partner = find(other);
    if (self == nullptr || partner == nullptr) {
      return;
    }
    // The list is fetched again and indexed on each turn, because a callback may change it and
    // leave an iterator invalid.
    const auto components = self->gameObject().components();
    if (i >= components.size()) {
      return;
    }
    Component& component = *components[i];
    if (!component.isActiveAndEnabled()) {
      continue;
    }
    if (enter) {
      component.OnTriggerEnter(*partner);
    } else {
      component.OnTriggerExit(*partner);
    }
  }
}

}  // namespace engine::physics

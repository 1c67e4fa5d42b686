#pragma once

#include <vector>

#include "platform/engine/object_table.h"

namespace engine::physics {

class Collider;

// The trigger pairs that overlap, step after step. Each step the world reports the pairs it
// finds; the tracker compares them with the step before and delivers OnTriggerExit for pairs
// that ended, then OnTriggerEnter for pairs that began, to the live components of both
// objects. A pair whose collider left the world (deactivated, disabled) has ended; a pair with
// a destroyed collider is dropped without a call.
class TriggerTracker {
 public:
  void beginStep() { current_.clear(); }
  void add(const Collider& trigger, const Collider& other);
  void deliver();

 private:
  struct Pair {
    ObjectId trigger;
    ObjectId other;
  };
  static bool before(const Pair& a, const Pair& b);
  static bool same(const Pair& a, const Pair& b);
  static void notify(ObjectId target, ObjectId other, bool enter);

  std::vector<Pair> previous_;
  std::vector<Pair> current_;
  std::vector<Pair> ended_;
  std::vector<Pair> begun_;
};

}  // namespace engine::physics

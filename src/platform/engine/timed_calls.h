#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/object_table.h"

namespace engine {

class Component;
struct Operation;

// Calls of a component's operation after a delay of scaled game time, optionally repeating.
// The operation is resolved when the call is scheduled; firing looks nothing up by name.
class TimedCalls {
 public:
  void schedule(Component& target, const Operation& operation, double due, float repeatSeconds,
                std::int64_t frame);
  void cancel(const Component& target);
  void cancel(const Component& target, const Operation& operation);
  bool pending(const Component& target, const Operation* operation) const;

  // Runs every call due at scaled time `now`; calls scheduled in this frame wait for the next.
  void runDue(double now, std::int64_t frame);
  std::size_t size() const { return heap_.size(); }

 private:
  struct Call {
    double due;
    std::uint64_t sequence;
    ObjectId target;
    const Operation* operation;
    float repeat;
    std::int64_t frame;
  };
  static bool later(const Call& a, const Call& b) {
    return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
  }
  void push(const Call& call);

  std::vector<Call> heap_;
  std::vector<Call> deferred_;
  std::uint64_t sequence_ = 0;
};

}  // namespace engine

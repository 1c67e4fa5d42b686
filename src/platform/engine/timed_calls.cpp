#include "platform/engine/timed_calls.h"

#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"

namespace engine {

void TimedCalls::push(const Call& call) {
  heap_.push_back(call);
  std::push_heap(heap_.begin(), heap_.end(), later);
}

void TimedCalls::schedule(Component& target, const Operation& operation, double due,
                          float repeatSeconds, std::int64_t frame) {
  push(Call{due, sequence_++, target.id(), &operation, repeatSeconds, frame});
}

void TimedCalls::cancel(const Component& target) {
  std::erase_if(heap_, [&](const Call& c) { return c.target == target.id(); });
  std::make_heap(heap_.begin(), heap_.end(), later);
}

void TimedCalls::cancel(const Component& target, const Operation& operation) {
  std::erase_if(
      heap_, [&](const Call& c) { return c.target == target.id() && c.operation == &operation; });
  std::make_heap(heap_.begin(), heap_.end(), later);
}

bool TimedCalls::pending(const Component& target, const Operation* operation) const {
  return std::any_of(heap_.begin(), heap_.end(), [&](const Call& c) {
    return c.target == target.id() && (operation == nullptr || c.operation == operation);
  });
}

void TimedCalls::runDue(double now, std::int64_t frame) {
  while (!heap_.empty() && heap_.front().due <= now) {
    std::pop_heap(heap_.begin(), heap_.end(), later);
    Call call = heap_.back();
    heap_.pop_back();
    if (call.frame >= frame) {
      deferred_.push_back(call);
      continue;
    }
    auto* target = static_cast<Component*>(ObjectTable::get(call.target));
    if (target == nullptr || target->isDestroyed()) {
      continue;
    }
    if (call.repeat > 0.0f) {
      call.due += call.repeat;
      call.sequence = sequence_++;
      call.frame = frame;
      push(call);
    }
    call.operation->call(*target, OperationArgument{});
  }
  for (const Call& call : deferred_) {
    push(call);
  }
  deferred_.clear();
}

}  // namespace engine

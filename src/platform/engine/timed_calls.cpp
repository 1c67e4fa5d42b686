/*
 * Keeps delayed and repeating operations in a binary heap ordered by due time, then by sequence
 * number, so calls due at the same time fire in the order they were queued. runDue pops what is
 * due and fires it; calls stamped with the current frame move to a second list and return to the
 * heap once the loop ends.
 */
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

// Calls held back while runDue works sit in deferred_; a call firing there may cancel or ask
// about them, so both lists count.
void TimedCalls::cancel(const Component& target) {
  auto of = [&](const Call& c) { return c.target == target.id(); };
  std::erase_if(heap_, of);
  std::erase_if(deferred_, of);
  std::make_heap(heap_.begin(), heap_.end(), later);
}

void TimedCalls::cancel(const Component& target, const Operation& operation) {
  auto of = [&](const Call& c) { return c.target == target.id() && c.operation == &operation; };
  std::erase_if(heap_, of);
  std::erase_if(deferred_, of);
  std::make_heap(heap_.begin(), heap_.end(), later);
}

bool TimedCalls::pending(const Component& target, const Operation* operation) const {
  auto of = [&](const Call& c) {
    return c.target == target.id() && (operation == nullptr || c.operation == operation);
  };
  return std::any_of(heap_.begin(), heap_.end(), of) ||
         std::any_of(deferred_.begin(), deferred_.end(), of);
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
    // The id is looked up at firing time, so a call whose target is gone is dropped along with its
    // repeats.
    auto* target = static_cast<Component*>(ObjectTable::get(call.target));
    if (target == nullptr || target->isDestroyed()) {
      continue;
    }
    // The repeat is queued before the operation runs, so the operation can cancel it. It counts
    // from the old due time: due 1.0 with repeat 0.5, fired at 1.7, is next due at 1.5.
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

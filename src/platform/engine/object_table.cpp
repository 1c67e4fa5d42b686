/*
 * Hands out slots for live objects and takes them back. A slot's generation changes on removal,
 * not on reuse, so old ids fail to match as soon as the object goes.
 */
#include "platform/engine/object_table.h"

namespace engine {

ObjectId ObjectTable::add(Object* object) {
  ObjectTable& t = instance();
  std::uint32_t index;
  if (!t.free_.empty()) {
    index = t.free_.back();
    t.free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots_.size());
    t.slots_.push_back(Slot{});
  }
  // Looked up only after the push_back, which may move the slots.
  Slot& slot = t.slots_[index];
  slot.object = object;
  ++t.live_;
  return ObjectId{index, slot.generation};
}

void ObjectTable::remove(ObjectId id) {
  ObjectTable& t = instance();
  // Turns away stale ids, so removing twice cannot put a slot on the free list twice.
  if (id.index >= t.slots_.size() || t.slots_[id.index].generation != id.generation) {
    return;
  }
  Slot& slot = t.slots_[id.index];
  slot.object = nullptr;
  // Generation 0 marks an invalid id, so skip it when the counter wraps.
  slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
  t.free_.push_back(id.index);
  --t.live_;
}

void ObjectTable::orderFreeSlots() {
  ObjectTable& t = instance();
  t.isFree_.assign(t.slots_.size(), false);
  for (std::uint32_t index : t.free_) {
    t.isFree_[index] = true;
  }
  // Taken from the back: highest index first in the list.
  t.free_.clear();
  // Free slots 4, 1, 3 become the list 4, 3, 1, and add then takes 1.
  for (std::size_t i = t.slots_.size(); i-- > 0;) {
    if (t.isFree_[i]) {
      t.free_.push_back(static_cast<std::uint32_t>(i));
    }
  }
}

std::size_t ObjectTable::liveCount() {
  return instance().live_;
}

}  // namespace engine

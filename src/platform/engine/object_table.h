#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Object;

// Identity of an engine object that outlives it: a slot and the slot's generation at creation.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  constexpr bool valid() const { return generation != 0; }
  constexpr bool operator==(const ObjectId&) const = default;
};

// Process-wide table of live objects. A destroyed object's slot gets a new generation, so every
// id taken before reads empty from then on.
class ObjectTable {
 public:
  static ObjectId add(Object* object);
  static void remove(ObjectId id);
  static Object* get(ObjectId id) {
    auto& slots = instance().slots_;
    if (id.index >= slots.size()) {
      return nullptr;
    }
    const Slot& slot = slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  static std::size_t liveCount();
  // Hands the free slots out lowest first from now on. After a scene has gone, the next one's
  // objects then sit in the table in the order they are made, and making and destroying them
  // walks it forwards instead of jumping about.
  static void orderFreeSlots();

 private:
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
  };
  // Constant-initialised, so it is there before any object and gone after every one; read
  // inline, so that a handle's lookup is two loads and a compare.
  static ObjectTable& instance() { return table_; }

  static ObjectTable table_;

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  // orderFreeSlots' marks, kept so that ordering allocates nothing once it has grown.
  std::vector<bool> isFree_;
  std::size_t live_ = 0;
};

inline constinit ObjectTable ObjectTable::table_{};

// Base of every engine object that a handle can point at.
class Object {
 public:
  Object() : id_(ObjectTable::add(this)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { ObjectTable::remove(id_); }

  ObjectId id() const { return id_; }

 private:
  ObjectId id_;
};

// A reference to an engine object that reads empty once its target is destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* target) : id_(target != nullptr ? target->id() : ObjectId{}) {}  // NOLINT: implicit

  T* get() const { return static_cast<T*>(ObjectTable::get(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  ObjectId id() const { return id_; }
  void reset() { id_ = {}; }

 private:
  ObjectId id_;
};

}  // namespace engine

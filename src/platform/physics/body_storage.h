#pragma once

#include <memory>

class btCollisionShape;
class btRigidBody;

namespace engine::physics {

// The memory of the Bullet bodies colliders enter the world with. A mission load drops the last
// scene's thousands of bodies and makes as many new ones; the memory of those dropped is kept for
// the ones made next instead of going back to the heap. A body is always constructed afresh, on
// memory zeroed as Bullet's allocator hands it out, so a kept one starts as a new one would.
class BodyStorage {
 public:
  // How many bodies' memory is kept at most: a mission's colliders, under a kilobyte each.
  static constexpr std::size_t kKept = 4096;

  struct Release {
    void operator()(btRigidBody* body) const;
  };
  using Body = std::unique_ptr<btRigidBody, Release>;

  // A static body of no mass over `shape`.
  static Body make(btCollisionShape* shape);
};

}  // namespace engine::physics

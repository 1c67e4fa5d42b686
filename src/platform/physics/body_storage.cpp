/*
 * Recycles rigid body memory through a mutex-guarded list, newest block first. Making a body pops
 * a block or allocates one, then constructs in place. Releasing destroys the body, then keeps its
 * block or frees it.
 */
#include "platform/physics/body_storage.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstring>
#include <mutex>
#include <vector>

namespace engine::physics {
namespace {

struct Kept {
  std::mutex mutex;
  std::vector<void*> blocks;
};

// Never destroyed: colliders may go during the process's own exit.
Kept& storage() {
  static Kept* instance = new Kept;
  return *instance;
}

}  // namespace

BodyStorage::Body BodyStorage::make(btCollisionShape* shape) {
  void* block = nullptr;
  {
    Kept& pool = storage();
    const std::lock_guard lock(pool.mutex);
    if (!pool.blocks.empty()) {
      block = pool.blocks.back();
      pool.blocks.pop_back();
    }
  }
  if (block == nullptr) {
    block = btAlignedAlloc(sizeof(btRigidBody), 16);
  }
  std::memset(block, 0, sizeof(btRigidBody));
  const btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
  return Body(new (block) btRigidBody(info));
}

void BodyStorage::Release::operator()(btRigidBody* body) const {
  // Must finish before the block is listed, where another thread may take it.
  body->~btRigidBody();
  Kept& pool = storage();
  {
    const std::lock_guard lock(pool.mutex);
    // With 4095 blocks held this one is kept; at 4096 it is freed.
    if (pool.blocks.size() < kKept) {
      pool.blocks.push_back(body);
      return;
    }
  }
  btAlignedFree(body);
}

}  // namespace engine::physics

/*
 * One call adds four collider classes, the rigid body and the character body to the component
 * registry; scene files can name these classes only once it has run.
 */
#include "platform/physics/register_physics.h"

#include "platform/engine/component_class.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_body.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace engine::physics {

void registerPhysicsComponents() {
  ComponentRegistry::instance()
      .add<BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, Rigidbody, CharacterBody>();
}

}  // namespace engine::physics

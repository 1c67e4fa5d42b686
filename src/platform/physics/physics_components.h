#pragma once

namespace engine::physics {

// Declares the physics components and their scene-file fields to the component registry:
// BoxCollider (center, size, isTrigger), SphereCollider (center, radius, isTrigger),
// CapsuleCollider (center, radius, height, direction, isTrigger), MeshCollider (mesh,
// isTrigger), Rigidbody (mass, isKinematic, useGravity, drag, angularDrag) and CharacterBody
// (slopeLimit, stepOffset, skinWidth).
void registerPhysicsComponents();

}  // namespace engine::physics

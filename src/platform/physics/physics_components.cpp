/*
 * Registers the physics components under the names used in scene files and ties each field name to
 * the setter that receives its value. The two FieldCodec specialisations turn JSON values into a
 * primitive mesh and a capsule axis. They stand ahead of registerPhysicsComponents() because C++
 * needs a specialisation declared before the first use that would instantiate the general
 * template.
 */
#include "platform/physics/physics_components.h"

#include "platform/engine/component_class.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_body.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace engine {

template <>
struct FieldCodec<physics::PrimitiveMesh> : EnumCodec<physics::PrimitiveMesh> {
  static constexpr EnumName<physics::PrimitiveMesh> names[] = {
      {"Plane", physics::PrimitiveMesh::Plane},
      {"Quad", physics::PrimitiveMesh::Quad},
      {"Cube", physics::PrimitiveMesh::Cube}};
};

// The axis as an index (0, 1, 2) or by name ("X", "Y", "Z").
template <>
struct FieldCodec<physics::CapsuleCollider::Direction> {
  using Direction = physics::CapsuleCollider::Direction;
  // Both 1 and "Y" give axis 1. The match is exact: "y", 1.0 or 3 falls through the loop, leaves
  // `out` untouched and ends in the context's error.
  static bool read(Direction& out, const nlohmann::json& value, FieldReadContext& context) {
    static constexpr const char* kNames[] = {"X", "Y", "Z"};
    for (int axis = 0; axis < 3; ++axis) {
      // The type is checked before the value is fetched, since get_ref throws when the JSON value
      // is not a string.
      if ((value.is_number_integer() && value.get<std::int64_t>() == axis) ||
          (value.is_string() && value.get_ref<const std::string&>() == kNames[axis])) {
        out = static_cast<Direction>(axis);
        return true;
      }
    }
    return context.expected("0, 1 or 2 (or \"X\", \"Y\", \"Z\")", value);
  }
};

}  // namespace engine

namespace engine::physics {
namespace {

// The fields every collider shares.
template <class T>
ClassBuilder<T>& colliderFields(ClassBuilder<T>&& builder) {
  return builder.template property<Vector3>("center", &T::setCenter)
      .template property<bool>("isTrigger", &T::setIsTrigger);
}

}  // namespace

void registerPhysicsComponents() {
  ComponentRegistry& registry = ComponentRegistry::instance();
  // colliderFields() returns a reference to the temporary builder made by declare(). That
  // temporary lives until the end of the full statement, so the chain must not be split by keeping
  // the reference.
  colliderFields(registry.declare<BoxCollider>("BoxCollider"))
      .property("size", &BoxCollider::setSize);
  colliderFields(registry.declare<SphereCollider>("SphereCollider"))
      .property("radius", &SphereCollider::setRadius);
  colliderFields(registry.declare<CapsuleCollider>("CapsuleCollider"))
      .property("radius", &CapsuleCollider::setRadius)
      .property("height", &CapsuleCollider::setHeight)
      .property("direction", &CapsuleCollider::setDirection);
  colliderFields(registry.declare<MeshCollider>("MeshCollider"))
      .property("mesh", &MeshCollider::setMesh);
  registry.declare<Rigidbody>("Rigidbody")
      .property("mass", &Rigidbody::setMass)
      .property("isKinematic", &Rigidbody::setIsKinematic)
      .property("useGravity", &Rigidbody::setUseGravity)
      .property("drag", &Rigidbody::setDrag)
      .property("angularDrag", &Rigidbody::setAngularDrag);
  registry.declare<CharacterBody>("CharacterBody")
      .property("slopeLimit", &CharacterBody::setSlopeLimit)
      .property("stepOffset", &CharacterBody::setStepOffset)
      .property("skinWidth", &CharacterBody::setSkinWidth);
}

}  // namespace engine::physics

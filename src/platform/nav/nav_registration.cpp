/*
 * Registers the two navigation components by name with the component registry, together with the
 * text names of their enums. Agent values go through setters, while the source's values are
 * written straight to its fields.
 */
#include "platform/nav/nav_registration.h"

#include "platform/engine/component_class.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_source.h"

namespace engine {

// Has to stay identical to the specialisation in nav_mesh_source.cpp, as does the one for Shape
// below: the language allows a specialisation in several source files only when the definitions
// are the same.
template <>
struct FieldCodec<NavArea> : EnumCodec<NavArea> {
  static constexpr EnumName<NavArea> names[] = {{"Walkable", NavArea::Walkable},
                                                {"NotWalkable", NavArea::NotWalkable}};
};

template <>
struct FieldCodec<NavMeshSource::Shape> : EnumCodec<NavMeshSource::Shape> {
  static constexpr EnumName<NavMeshSource::Shape> names[] = {
      {"Box", NavMeshSource::Shape::Box}, {"Plane", NavMeshSource::Shape::Plane}};
};

void registerNavComponents() {
  ComponentRegistry& registry = ComponentRegistry::instance();
  // These names repeat the properties described in nav_mesh_agent.cpp; a property added there
  // belongs here too.
  registry.declare<NavMeshAgent>("NavMeshAgent")
      .property("speed", &NavMeshAgent::setSpeed)
      .property("acceleration", &NavMeshAgent::setAcceleration)
      .property("angularSpeed", &NavMeshAgent::setAngularSpeed)
      .property("stoppingDistance", &NavMeshAgent::setStoppingDistance)
      .property("autoBraking", &NavMeshAgent::setAutoBraking)
      .property("radius", &NavMeshAgent::setRadius)
      .property("height", &NavMeshAgent::setHeight)
      .property("baseOffset", &NavMeshAgent::setBaseOffset)
      .property("updatePosition", &NavMeshAgent::setUpdatePosition)
      .property("updateRotation", &NavMeshAgent::setUpdateRotation)
      .property("isStopped", &NavMeshAgent::setStopped);
  // Plain fields suffice, as a source is only read when the mesh is built and has nothing to
  // update on a change.
  registry.declare<NavMeshSource>("NavMeshSource")
      .field("shape", &NavMeshSource::shape)
      .field("center", &NavMeshSource::center)
      .field("size", &NavMeshSource::size)
      .field("area", &NavMeshSource::area);
}

}  // namespace engine

#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_table.h"

namespace engine::shooter {

// An ordered list of waypoints that soldiers walk on patrol. A waypoint is an object's transform;
// with no waypoints listed in the scene, the route's own children are its waypoints, in order.
class PatrolRoute final : public Component {
 public:
  ENGINE_CLASS(PatrolRoute);
  // Set in the scene; a destroyed entry reads empty and counts as a missing waypoint.
  std::vector<Handle<GameObject>> waypoints;

  void Awake() override;

  std::size_t waypointCount() const { return waypoints.size(); }
  // The waypoint at a 0-based index; null past the end or for a missing one.
  Transform* waypoint(std::size_t index) const;
  // The 0-based index of a waypoint, or -1 when it is not on the route.
  int indexOf(const Transform& waypoint) const;
};

}  // namespace engine::shooter

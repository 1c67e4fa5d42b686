/*
 * Fills the waypoint list from the child objects when the scene lists none, and looks waypoints up
 * by index or by transform.
 */
#include "platform/shooter/patrol_route.h"

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/ui_field_codecs.h"

namespace engine::shooter {

void PatrolRoute::Awake() {
  if (!waypoints.empty()) {
    return;
  }
  for (const auto& child : gameObject().children()) {
    waypoints.emplace_back(child.get());
  }
}

Transform* PatrolRoute::waypoint(std::size_t index) const {
  if (index >= waypoints.size()) {
    return nullptr;
  }
  // A destroyed waypoint keeps its slot, so the indexes after it do not shift.
  GameObject* object = waypoints[index].get();
  return object != nullptr ? &object->transform() : nullptr;
}

int PatrolRoute::indexOf(const Transform& waypoint) const {
  for (std::size_t i = 0; i < waypoints.size(); ++i) {
    // A waypoint listed twice gives its first index.
    if (waypoints[i].get() == &waypoint.gameObject()) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

ENGINE_DESCRIBE(PatrolRoute) {
  c.field(ENGINE_MEMBER(waypoints));
}

}  // namespace engine::shooter

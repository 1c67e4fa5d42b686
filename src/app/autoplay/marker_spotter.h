#pragma once

#include <optional>
#include <vector>

#include "platform/engine/math/vector.h"
#include "platform/engine/object_table.h"

namespace engine {
class Camera;
class GameObject;
class Scene;
}  // namespace engine

namespace app::autoplay {

// The mission markers a player follows: the beams a level tags "Marker" over the place its goal
// wants him to reach. A marker counts once it has been on screen while lit; the bot walks to the
// nearest of those it has not stood on yet.
class MarkerSpotter {
 public:
  static constexpr const char* kTag = "Marker";
  // How close counts as standing on a marker.
  static constexpr float kReach = 1.5f;

  // Every marker of the scene, lit or not, as the level starts (or starts again).
  void begin(const engine::Scene& scene);
  // Notes the lit markers the camera shows now.
  void look(const engine::Camera& camera);
  // The nearest marker seen and not yet reached, or empty.
  std::optional<engine::Vector3> goal(engine::Vector3 from) const;
  // Marks the markers within reach of `at` as done.
  void reached(engine::Vector3 at);

 private:
  struct Marker {
    engine::Handle<engine::GameObject> object;
    bool seen = false;
    bool done = false;
  };
  void collect(engine::GameObject& object);

  std::vector<Marker> markers_;
};

}  // namespace app::autoplay

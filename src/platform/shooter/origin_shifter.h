#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"

namespace engine::shooter {

// Keeps the player near the world's origin, where floats are finest: when the player gets
// farther than `threshold` from it (across the ground), every root object of the player's scene
// moves back by the player's horizontal position. The camera skips its smoothing for a moment
// after a recentre (lastRecenterTime). Navigation meshes do not move with the scene, so scenes
// with one keep the threshold beyond their size.
class OriginShifter : public Component {
 public:
  ENGINE_CLASS(OriginShifter);
  float threshold = 2000;
  // Scaled game time of the last recentre.
  float lastRecenterTime = -100;

  // Moves the scene so that the player stands above the origin.
  void recenter();

  void LateUpdate() override;
};

}  // namespace engine::shooter

#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/math/vector.h"
#include "platform/engine/object_table.h"

namespace engine {
class GameObject;
}

namespace engine::shooter {

class PlayerAvatar;

// The camera's walk animation on the camera pivot: a bob that follows the player's steps, each
// value between -1 and 1, which the camera scales by the SightsControl's bob amounts. The
// horizontal sway goes once per two steps, the vertical dip once per step; an idle player
// breathes gently. The bob fades in and out with the pace.
class CameraAnimRig : public Component {
 public:
  ENGINE_CLASS(CameraAnimRig);
  // The player's object; the active PlayerAvatar's when empty.
  Handle<GameObject> playerObject;
  // Metres per step (one vertical dip).
  float strideLength = 1.7f;
  // How fast the bob follows a change of pace (full strength per second).
  float blendSpeed = 5;
  // Breaths per second and their share of a full bob.
  float breathRate = 0.25f;
  float breathAmount = 0.15f;

  // Camera position animation: x sideways, y up.
  Vector2 positionAnim{};
  // Camera angle animation: x yaw sway, y pitch dip, z roll.
  Vector3 angleAnim{};

  // The bob's strength, 0 idle, 1 at walking pace, more when sprinting.
  float intensity() const { return intensity_; }

  void Start() override;
  void Update() override;

 private:
  Handle<PlayerAvatar> avatar_;
  float intensity_ = 0;
  float phase_ = 0;
  float breath_ = 0;
};

}  // namespace engine::shooter

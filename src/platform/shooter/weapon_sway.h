#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/math/quaternion.h"
#include "platform/engine/math/vector.h"
#include "platform/engine/object_table.h"

namespace engine {
class GameObject;
}

namespace engine::shooter {

class CameraAnimRig;
class PlayerAvatar;
class SightsControl;

// Moves the weapon object in first person: its rest pose (where the scene put it) plus the
// SightsControl's aim, sprint, side and raise offsets, a lag behind the view's turns (the sway:
// angles and the local raise and side offsets), and a small bob with the steps. The camera
// switches it off in third person, where it turns the weapon object itself.
class WeaponSway : public Component {
 public:
  ENGINE_CLASS(WeaponSway);
  // The player's object; the active PlayerAvatar's when empty.
  Handle<GameObject> playerObject;
  // Degrees of sway per look unit, and the most it leans.
  float swayAmount = 1.2f;
  float maxSwayAngle = 5;
  // Metres of sway per look unit, and the most it moves.
  float positionSway = 0.004f;
  float maxPositionSway = 0.025f;
  // How fast the sway follows the view (per second), and its share while aiming.
  float smoothing = 10;
  float aimSwayFactor = 0.3f;
  // Metres the weapon bobs with the steps (x sideways, y up).
  Vector2 bobAmount{0.006f, 0.008f};

  // The sway now: local raise and side offsets (metres) and angles (degrees).
  float raiseOffset = 0;
  float sideOffset = 0;
  Vector3 swayAngles{};

  void Start() override;
  void Update() override;

 private:
  Handle<PlayerAvatar> avatar_;
  Handle<SightsControl> sights_;
  Handle<CameraAnimRig> rig_;
  Vector3 restPosition_{};
  Quaternion restRotation_ = Quaternion::identity();
};

}  // namespace engine::shooter

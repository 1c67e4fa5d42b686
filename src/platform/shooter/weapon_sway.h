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
class WeaponUnit;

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
  // Each shot kicks the weapon back by kickDistance metres and its muzzle up by kickAngle
  // degrees; the kick dies away at kickRecovery (share per second).
  float kickDistance = 0.035f;
  float kickAngle = 5;
  float kickRecovery = 12;
  // While a reload runs the weapon drops by reloadDrop metres and tips by reloadTilt degrees,
  // blending in and out at reloadBlendSpeed (per second).
  float reloadDrop = 0.12f;
  float reloadTilt = 35;
  float reloadBlendSpeed = 6;

  // The sway now: local raise and side offsets (metres) and angles (degrees).
  float raiseOffset = 0;
  float sideOffset = 0;
  Vector3 swayAngles{};
  // The shot kick (0 at rest, 1 per shot, dying away) and the reload blend (0 to 1).
  float kick = 0;
  float reloadBlend = 0;

  void Start() override;
  void Update() override;

 private:
  Handle<PlayerAvatar> avatar_;
  Handle<SightsControl> sights_;
  Handle<CameraAnimRig> rig_;
  void handleMotion(float deltaTime, Vector3& offset, Vector3& turn);

  Handle<WeaponUnit> shotUnit_;
  float lastShotSeen_ = -100;
  Vector3 restPosition_{};
  Quaternion restRotation_ = Quaternion::identity();
};

}  // namespace engine::shooter

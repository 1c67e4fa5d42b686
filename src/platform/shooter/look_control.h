#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/math/quaternion.h"
#include "platform/engine/object_table.h"

namespace engine {
class GameObject;
}

namespace engine::shooter {

class PlayerAvatar;

// The player's view on the camera pivot: yaw and pitch from the look controls, times the
// sensitivity (less while aiming), pitch kept within its limits, plus the weapons' recoil, which
// eases back. In first person it turns the pivot to Euler(-(pitch + vertical recoil), yaw +
// horizontal recoil, 0) through its stored rotations (base, yaw and pitch); in third person the
// camera turns the pivot itself and only reads the angles. The player's body turns with the yaw
// (PlayerMotor) unless the camera orbits an idle player.
//
// Angles are degrees; positive pitch looks up. The yaw stays within (-360, 360).
class LookControl : public Component {
 public:
  ENGINE_CLASS(LookControl);
  // The player's object; the active PlayerAvatar's when empty.
  Handle<GameObject> playerObject;
  // Degrees per look unit ("Mouse X" counts 0.1 per mouse pixel).
  float sensitivityX = 2.0f;
  float sensitivityY = 1.6f;
  // Sensitivity factor while aiming.
  float aimSensitivity = 0.6f;
  float minimumPitch = -80;
  float maximumPitch = 85;
  // Fraction of the recoil recovered per second.
  float recoilReturnSpeed = 6;
  // Places the pivot at the player's eyes in first person, for scenes without a camera component
  // that does it.
  bool followEye = false;

  float yaw = 0;
  float pitch = 0;
  // The yaw change of the last frame.
  float horizontalDelta = 0;
  float verticalRecoil = 0;
  float horizontalRecoil = 0;
  Quaternion baseRotation = Quaternion::identity();
  Quaternion yawRotation = Quaternion::identity();
  Quaternion pitchRotation = Quaternion::identity();
  // Written by the camera: the third-person view is on, it orbits an idle player, and the time
  // the player last moved the view.
  bool thirdPerson = false;
  bool idleOrbit = false;
  float lastMovedTime = 0;

  // Turns the view to `yaw` and `pitch` at once (the pivot too), recoil cleared.
  void face(float yawDegrees, float pitchDegrees);

  // A kick of the view, in degrees, that eases back: up and to the right.
  void addRecoil(float up, float right);

  PlayerAvatar* avatar() const;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  Handle<PlayerAvatar> avatar_;
  float eyeHeight_ = 0;
  float eyeVelocity_ = 0;
};

}  // namespace engine::shooter

#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/math/vector.h"
#include "platform/engine/object_table.h"

namespace engine::shooter {

class PlayerAvatar;

// How the player's weapon and view respond to aiming, moving and looking, on the player's object:
// the strength of the camera bob (scaled down while aiming and crouched, up while sprinting), the
// camera roll settings the camera applies, and the weapon's pose offsets that WeaponSway puts on
// the weapon object: raised to the sights while aiming, lowered and turned while sprinting,
// pushed aside by turning and strafing (the side and raise offsets) and dipped on landing (the
// jump amount, written by the camera: below zero while the weapon sinks).
class SightsControl : public Component {
 public:
  ENGINE_CLASS(SightsControl);
  // Camera position bob in metres (x sideways, y up) at walking pace and when sprinting.
  Vector2 walkPositionBob{0.02f, 0.03f};
  Vector2 sprintPositionBob{0.04f, 0.055f};
  // Camera angle bob in degrees per frame step (x yaw, y pitch, z roll).
  Vector3 walkAngleBob{0.03f, 0.03f, 0.02f};
  Vector3 sprintAngleBob{0.06f, 0.05f, 0.04f};
  // Bob factors while aiming and while crouched or prone.
  float aimBobFactor = 0.25f;
  float crouchBobFactor = 0.6f;
  // Camera roll: return speed, strafe roll (degrees at full strafe), look roll per side offset.
  float rollReturnSpeed = 4;
  float rollReturnSpeedSwimming = 2;
  float walkStrafeRoll = 1.5f;
  float sprintStrafeRoll = 2.5f;
  float lookRoll = 0.6f;
  float swimLookRoll = 1.0f;
  float slowMotionLookRoll = 0.02f;
  // Side and raise offsets per look unit and per full strafe, their limits, and how fast they
  // follow (per second).
  float lookSideOffset = 0.004f;
  float strafeSideOffset = 0.01f;
  float maxSideOffset = 0.03f;
  float lookRaiseOffset = 0.003f;
  float maxRaiseOffset = 0.02f;
  float offsetSpeed = 8;
  // Weapon offsets (local, metres) at full aim and full sprint, the sprint turn (degrees), and
  // how fast aim and sprint blend in and out (per second).
  Vector3 aimPositionOffset{-0.1f, 0.035f, 0.05f};
  Vector3 sprintPositionOffset{0.06f, -0.07f, -0.05f};
  Vector3 sprintAngles{8, -30, 12};
  float aimSpeed = 8;
  float sprintBlendSpeed = 6;

  // Now in force: camera bob amounts, weapon side and raise offsets, the landing dip, and the
  // aim and sprint blends (0 to 1).
  Vector2 positionBobAmount{};
  Vector3 angleBobAmount{};
  float sideOffset = 0;
  float raiseOffset = 0;
  float jumpAmount = 0;
  float aimBlend = 0;
  float sprintBlend = 0;

  // The weapon's local position and angle offsets from its rest pose.
  Vector3 weaponOffset() const;
  Vector3 weaponAngles() const;

  void Start() override;
  void Update() override;

 private:
  Handle<PlayerAvatar> avatar_;
};

}  // namespace engine::shooter

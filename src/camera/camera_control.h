#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/math/quaternion.h"
#include "platform/engine/math/vector.h"
#include "platform/engine/object_table.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace engine::shooter {
class AvatarModel;
class CameraAnimRig;
class InputBindings;
class LookControl;
class OriginShifter;
class PlayerAvatar;
class PlayerMotor;
class SightsControl;
class WeaponRack;
class WeaponSway;
class WeaponUnit;
}  // namespace engine::shooter

namespace game {

// The main camera's rig around the player: a third-person orbit that follows a smoothed point on
// the player with a shoulder offset, pulls in at walls, zooms while aiming and orbits freely
// around an idle player; and a first-person view at the eyes with roll and bob. The camera-toggle
// button switches between them (a tap; holding it orbits and zooms), and aiming a scoped weapon
// goes to first person while it lasts. Every frame ends with the landing dip of the weapon.
//
// The camera is the child of a pivot that carries the player's LookControl and CameraAnimRig.
// The per-frame step runs after the frame's updates, so it sees where the player went.
class CameraControl : public engine::Component {
 public:
  ENGINE_CLASS(CameraControl);

  using GameObject = engine::GameObject;
  using Transform = engine::Transform;
  using Vector2 = engine::Vector2;
  using Vector3 = engine::Vector3;
  using Quaternion = engine::Quaternion;
  template <class T>
  using Handle = engine::Handle<T>;

  // Links.
  Handle<GameObject> playerObj;
  Handle<GameObject> weaponObj;
  Transform* myTransform = nullptr;
  Transform* mainCameraTransform = nullptr;
  Transform* playerObjTransform = nullptr;
  Handle<engine::shooter::PlayerMotor> MotorComponent;
  Handle<engine::shooter::SightsControl> SightsComponent;
  Handle<engine::shooter::LookControl> LookComponent;
  Handle<engine::shooter::OriginShifter> ShifterComponent;
  Handle<engine::shooter::PlayerAvatar> AvatarComponent;
  Handle<engine::shooter::InputBindings> InputComponent;
  Handle<engine::shooter::WeaponSway> SwayComponent;
  Handle<engine::shooter::CameraAnimRig> AnimRigComponent;
  Handle<engine::Animator> AnimStateComponent;
  Handle<engine::shooter::WeaponRack> RackComponent;
  Handle<engine::shooter::WeaponUnit> CurrentUnitComponent;
  Handle<GameObject> AvatarModelObj;
  Handle<engine::shooter::AvatarModel> AvatarModelComponent;

  // Settings.
  bool allowThirdPerson = true;
  bool allowFirstPerson = true;
  bool thirdPersonActive = true;
  bool constantLooking = false;
  float camSmoothSpeed = 0.075f;
  Vector2 offset{0.45f, 0.35f};
  float minZoom = 1.45f;
  float maxZoom = 10;
  float verticalMin = -25;
  float verticalMax = 85;
  float sphereSizeTpCol = 0.3f;
  float rayTestPadding = -0.5f;
  float fpZoomHeadHeight = 1.27f;
  float tpModeSwitchZoomDist = 0.65f;
  // Layers that block the camera, one bit per layer.
  std::uint32_t clipMask = 1u;

  // Working state.
  float lerpSpeedAmt = 0;
  float movingTime = 0;
  Vector3 targetPos{1, 1, 1};
  Vector3 tempLerpPos{1, 1, 1};
  Vector3 camPos{};
  Vector3 targetPos2{};
  Vector2 offsetAmt{};
  float zoomDistance = 0;
  float previousZoomDist = 0;
  bool zoomState = false;
  float smoothedDistance = 0;
  float currentDistance = 0;
  float targetDistance = 0;
  float distanceVelocity = 0;
  float vertical = 0;
  float horizontal = 0;
  Quaternion camRotation = Quaternion::identity();
  Vector3 direction{0, 0, -1};
  bool tpState = false;
  bool tpSwitching = false;
  bool tpScopeState = false;
  float tpPressTime = 0;
  bool tpPressState = true;
  bool rotating = false;
  bool idleRotating = false;
  bool rotated = false;
  bool angleState = false;
  float dampOrg = 0;
  float dampVelocity = 0;
  float stancePos = 0;
  float stancePosAmt = 0;
  Vector3 CameraAnglesAnim{};
  bool viewUnderwater = false;
  float returnSpeedAmt = 4;
  float rollAmt = 0;
  float lookRollAmt = 0;
  float deltaAmt = 0;
  Vector3 tempCamAngles{};
  bool landState = false;
  float landStartTime = 0;
  float landTime = 0.35f;
  float landAmt = 1;
  float landValue = 0;
  float gunDown = 0;

  // `angle` reduced by whole turns keeping its sign (so -360 < r < 360), then clamped.
  static float ClampAngle(float angle, float min, float max);
  // The correction (zero or negative) that keeps the view from `target` along `direction` clear
  // of what blocks the camera, by a sphere cast as long as the wanted distance.
  float AdjustLineOfSight(Vector3 target, Vector3 direction);

  // The visible character tells the camera it is there.
  void registerAvatarModel(engine::shooter::AvatarModel& model);
  // The pivot: the camera's parent.
  Transform* pivot() const;

  void Start() override;
  void LateUpdate() override;

 private:
  bool linked() const;
  void followPlacement(float now);
  void cameraToggle(float now, float frameTime);
  void scopedWeapon(float now);
  void follow(float now, float frameTime, float smoothFrameTime);
  void stanceOffset(float frameTime);
  void thirdPerson(float now, float frameTime, float smoothFrameTime, float timeScale);
  void collisionAndZoom(float now, float frameTime, float smoothFrameTime);
  bool aimFollows(float now);
  void firstPerson(float now, float frameTime);
  void leaveThirdPerson(float now);
  void landingDip(float now, float frameTime);

  Vector3 followVelocity_{};
  float seenPlacedTime_ = -100;
};

}  // namespace game

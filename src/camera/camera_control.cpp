/*
 * Places and turns the player's camera after the other updates of a frame, in first or third
 * person. Start collects the components of the player, the pivot and the weapon object, and
 * LateUpdate does nothing unless linked() finds the required ones. Each frame settles scripted
 * placement, view mode and scope first, smooths the player's position into tempLerpPos and camPos,
 * and then runs thirdPerson or firstPerson, with landingDip last. thirdPersonActive is the wanted
 * mode, while tpState tells whether third person has been set up, so the work of entering and
 * leaving runs once per change.
 */
#include "camera/camera_control.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/math/mathf.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/transform.h"
#include "platform/kits/touch_controls.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/shooter/avatar_model.h"
#include "platform/shooter/camera_anim_rig.h"
#include "platform/shooter/input_bindings.h"
#include "platform/shooter/look_control.h"
#include "platform/shooter/origin_shifter.h"
#include "platform/shooter/player_avatar.h"
#include "platform/shooter/player_motor.h"
#include "platform/shooter/sights_control.h"
#include "platform/shooter/weapon_rack.h"
#include "platform/shooter/weapon_sway.h"
#include "platform/shooter/weapon_unit.h"

namespace game {

using engine::Time;
using engine::Mathf::Lerp;
using engine::Mathf::MoveTowards;
using engine::Mathf::SmoothDamp;
using engine::shooter::AvatarModel;
using engine::shooter::CameraAnimRig;
using engine::shooter::InputBindings;
using engine::shooter::LookControl;
using engine::shooter::OriginShifter;
using engine::shooter::PlayerAvatar;
using engine::shooter::PlayerMotor;
using engine::shooter::SightsControl;
using engine::shooter::WeaponRack;
using engine::shooter::WeaponSway;
using engine::shooter::WeaponUnit;

namespace {

// An Euler angle in [0, 360) as a signed angle in (-180, 180].
float signedAngle(float degrees) {
  return degrees > 180 ? degrees - 360 : degrees;
}

}  // namespace

float CameraControl::ClampAngle(float angle, float min, float max) {
  // fmod keeps the sign, so 370 becomes 10 and -370 becomes -10 before the limits apply. With
  // limits of -360 and 360 the call therefore only wraps the angle.
  return engine::Mathf::Clamp(std::fmod(angle, 360.0f), min, max);
}

float CameraControl::AdjustLineOfSight(Vector3 target, Vector3 viewDirection) {
  if (!engine::physics::PhysicsWorld::exists()) {
    return 0;
  }
  // Trigger volumes are no geometry: the view passes through them.
  const auto hit = engine::physics::PhysicsWorld::current().sphereCast(
      target, sphereSizeTpCol, viewDirection, zoomDistance, engine::physics::LayerMask{clipMask},
      engine::physics::TriggerQuery::Ignore);
  if (!hit || hit->transform == nullptr) {
    return 0;
  }
  const GameObject& object = hit->transform->gameObject();
  // Objects with these tags count as no obstacle, so the camera keeps its full distance.
  if (object.compareTag("Usable") || object.compareTag("NoHitMark")) {
    return 0;
  }
  // The result is a correction to add to the zoom distance, normally negative: a hit at 1.5 with a
  // zoom of 4 and a padding of 0.2 gives -2.3, which leaves the camera 1.7 away.
  return hit->distance - zoomDistance + rayTestPadding;
}

// Start calls this only while no model is set, so one registered earlier is kept. constantLooking
// is copied once; a later change on the model does not arrive here.
void CameraControl::registerAvatarModel(AvatarModel& model) {
  AvatarModelObj = &model.gameObject();
  AvatarModelComponent = &model;
  constantLooking = model.constantLooking;
}

CameraControl::Transform* CameraControl::pivot() const {
  // The parent is looked up on each call, so a camera that is moved to another parent uses the new
  // one. Before Start the result is null.
  return mainCameraTransform != nullptr ? mainCameraTransform->parent() : nullptr;
}

void CameraControl::Start() {
  myTransform = &transform();
  mainCameraTransform = &transform();
  GameObject* player = playerObj.get();
  playerObjTransform = player != nullptr ? &player->transform() : nullptr;
  if (player != nullptr) {
    AvatarComponent = player->getComponent<PlayerAvatar>();
    MotorComponent = player->getComponent<PlayerMotor>();
    SightsComponent = player->getComponent<SightsControl>();
    InputComponent = player->getComponent<InputBindings>();
    ShifterComponent = player->getComponent<OriginShifter>();
    if (!AvatarModelComponent) {
      if (AvatarModel* model = player->getComponentInChildren<AvatarModel>(true)) {
        registerAvatarModel(*model);
      }
    }
  }
  // The weapon object is known only through the avatar, so this step must follow the player
  // lookups and precede the sway and rack lookups.
  if (const PlayerAvatar* avatar = AvatarComponent.get()) {
    weaponObj = avatar->weaponObject;
  }
  if (Transform* parent = pivot()) {
    LookComponent = parent->gameObject().getComponent<LookControl>();
    AnimRigComponent = parent->gameObject().getComponent<CameraAnimRig>();
  }
  if (GameObject* weapons = weaponObj.get()) {
    SwayComponent = weapons->getComponent<WeaponSway>();
    RackComponent = weapons->getComponentInChildren<WeaponRack>(true);
  }
  AnimStateComponent = gameObject().getComponent<engine::Animator>();
  currentDistance = 0;
  // offsetAmt is the working copy that a view switch bends towards the head; offset stays
  // untouched as the value to return to.
  offsetAmt = offset;
  zoomDistance = 0;
  if (!linked()) {
    engine::Log::warning(
        "CameraControl on " + gameObject().path() +
        ": needs a player object with PlayerAvatar, PlayerMotor, SightsControl and "
        "InputBindings, a parent pivot with LookControl and CameraAnimRig, and a weapon "
        "object with WeaponRack and WeaponSway; the camera stays where it is");
  }
}

// Lists what the per-frame code dereferences without a check. The shifter, animator, avatar model
// and current weapon are left out, so the code that uses them has to test for null. The test is
// repeated each frame because a handle can lose its object.
bool CameraControl::linked() const {
  return playerObj && AvatarComponent && MotorComponent && SightsComponent && InputComponent &&
         LookComponent && AnimRigComponent && SwayComponent && RackComponent && pivot() != nullptr;
}

void CameraControl::LateUpdate() {
  if (!linked()) {
    return;
  }
  const float now = Time::time();
  const float frameTime = Time::deltaTime();
  const float smoothFrameTime = Time::smoothDeltaTime();
  const float timeScale = Time::timeScale();
  // In a pause or on a first frame without elapsed time, only the landing dip runs; the rotation
  // step divides by the time scale. The negated form also stops on NaN.
  if (!(timeScale > 0) || !(frameTime > 0) || !(smoothFrameTime > 0) || !(now > 0)) {
    landingDip(now, frameTime);
    return;
  }
  // Must run before follow, which reads the movingTime and tempLerpPos written here.
  followPlacement(now);
  WeaponRack& rack = *RackComponent;
  CurrentUnitComponent = rack.currentWeapon();
  if (allowThirdPerson) {
    cameraToggle(now, frameTime);
  }
  scopedWeapon(now);

  // The shots' angle kick, which the rack eases back and clears on a switch, reload or throw.
  CameraAnglesAnim = rack.angleKick;
  // Drops the kick once the animator's state has practically played out. firstPerson adds what is
  // left to the camera angles; thirdPerson makes no use of it.
  if (const engine::Animator* animator = AnimStateComponent.get();
      animator != nullptr && animator->normalizedTime() > 0.99f) {
    CameraAnglesAnim = Vector3::zero();
  }

  follow(now, frameTime, smoothFrameTime);
  const PlayerMotor& motor = *MotorComponent;
  // Updated in both modes, so a return to first person begins at the current eye height and not at
  // an old one.
  dampOrg = SmoothDamp(dampOrg, motor.eyeHeightTarget(), dampVelocity, motor.eyeDampingTime,
                       smoothFrameTime);
  stanceOffset(frameTime);

  const Transform& player = *playerObjTransform;
  // thirdPerson may clear thirdPersonActive itself when a switch completes; firstPerson then takes
  // over on the next frame.
  if (thirdPersonActive) {
    camPos = tempLerpPos + player.up() * stancePosAmt;
    thirdPerson(now, frameTime, smoothFrameTime, timeScale);
  } else {
    const CameraAnimRig& rig = *AnimRigComponent;
    const SightsControl& sights = *SightsComponent;
    // Sideways bob follows the player's right, while eye height and vertical bob go along the
    // world's up axis.
    camPos = tempLerpPos + player.right() * (rig.positionAnim.x * sights.positionBobAmount.x) +
             Vector3{0, dampOrg + rig.positionAnim.y * sights.positionBobAmount.y, 0};
    firstPerson(now, frameTime);
  }
  landingDip(now, frameTime);
}

void CameraControl::followPlacement(float now) {
  // A scripted move of the player: the camera jumps with it and takes the new facing.
  const PlayerAvatar& avatar = *AvatarComponent;
  // The time stamp serves as an event marker: a value not seen before means a new placement, and
  // storing it makes each one take effect once.
  if (avatar.placedTime() == seenPlacedTime_) {
    return;
  }
  seenPlacedTime_ = avatar.placedTime();
  // Never later than now, so the 0.75 second windows in follow and landingDip cannot be stretched
  // by a stamp in the future.
  movingTime = std::min(now, avatar.placedTime());
  // Position and velocity are both reset; otherwise the smoothing would sweep the camera across
  // the whole distance of the move.
  tempLerpPos = playerObjTransform->position();
  followVelocity_ = Vector3::zero();
  // The pull-in of the old place does not hold at the new one.
  currentDistance = 0;
  distanceVelocity = 0;
  // The pitch is negated as in thirdPerson and leaveThirdPerson, because look pitch and the Euler
  // x angle run in opposite directions.
  camRotation = Quaternion::Euler(-avatar.placedPitch(), avatar.placedYaw(), 0);
}

// One button does three jobs: a press in first person enters third person, a short tap in third
// person starts the way back, and holding it longer than 0.2 seconds without aiming orbits the
// camera.
void CameraControl::cameraToggle(float now, float frameTime) {
  InputBindings& input = *InputComponent;
  const bool aiming = AvatarComponent->zoomed();
  if (input.cameraTogglePressed()) {
    tpPressTime = now;
    tpPressState = false;
    if (!thirdPersonActive) {
      // Entering third person takes the whole press.
      thirdPersonActive = true;
      // Marks the press as used, so releasing the same press does not count as a tap that leaves
      // third person again.
      tpPressState = true;
    }
  }
  // Everything after this block runs only with the button up. It does so on each such frame, and
  // tpPressState, set at the end, keeps one press from acting twice.
  if (input.cameraToggleHeld()) {
    if (now > tpPressTime + 0.2f && !aiming) {
      rotating = true;
    }
    return;
  }
  // A press that turned into an orbit is no tap.
  if (now < tpPressTime + 30 * frameTime && !tpPressState && !rotating) {
    // The tap window is thirty times the current frame time, about half a second at 60 frames per
    // second.
    if (!thirdPersonActive) {
      thirdPersonActive = true;
    } else if (allowFirstPerson && !tpSwitching) {
      // Only starts the transition; thirdPerson moves the camera in over several frames and then
      // changes the mode.
      tpSwitching = true;
    }
  }
  rotating = false;
  // rotated outlives the release only if the last orbit frame had movement input. thirdPerson then
  // takes the look yaw from the pivot when aiming resumes.
  if (idleRotating) {
    rotated = false;
  }
  tpPressState = true;
}

void CameraControl::scopedWeapon(float now) {
  const WeaponUnit* unit = CurrentUnitComponent.get();
  if (unit == nullptr || !unit->firstPersonZoomInThirdPerson) {
    tpScopeState = false;
    return;
  }
  const bool aiming = AvatarComponent->zoomed();
  // Waits until the weapon is ready after a switch, then borrows first person for the scope.
  // tpScopeState remembers the loan, so that a player who was in first person anyway is not put
  // into third person when aiming ends.
  if (aiming && thirdPersonActive && now > RackComponent->lastSwitchTime() + unit->readyTime) {
    tpScopeState = true;
    thirdPersonActive = false;
  }
  if (tpScopeState && !aiming) {
    thirdPersonActive = true;
    tpScopeState = false;
  }
}

void CameraControl::follow(float now, float frameTime, float smoothFrameTime) {
  const Transform& player = *playerObjTransform;
  targetPos = player.position();
  // Leaning shifts the eye sideways in first person only; in third person the camera follows the
  // body's own position.
  if (!thirdPersonActive) {
    targetPos += player.right() * MotorComponent->leanOffset();
  }
  float smoothTime = lerpSpeedAmt;
  const OriginShifter* shifter = ShifterComponent.get();
  // After the world origin moves, the old smoothed position is far from the player, so it is set
  // anew. Scaling the window by the time scale keeps it at 0.1 real seconds in slow motion.
  if (shifter != nullptr && now < shifter->lastRecenterTime + 0.1f * Time::timeScale()) {
    tempLerpPos = player.position();
  } else if (now < movingTime + 0.75f) {
    // Follows without smoothing just after a placement, and leaves lerpSpeedAmt at 0 for the
    // gradual return below.
    lerpSpeedAmt = 0;
    smoothTime = 0;
  } else {
    // Carried by something else (a vehicle, a lift): follow almost rigidly.
    const float wanted = player.parent() == MotorComponent->usualParent() ? camSmoothSpeed : 0.01f;
    // The smoothing time changes by at most one second per second, so the delay builds up
    // gradually: from 0 to 0.1 it takes 0.1 seconds.
    lerpSpeedAmt = MoveTowards(lerpSpeedAmt, wanted, frameTime);
    smoothTime = lerpSpeedAmt;
  }
  tempLerpPos =
      Vector3::SmoothDamp(tempLerpPos, targetPos, followVelocity_, smoothTime, smoothFrameTime);
}

// Eases the third-person camera height to the stance. With an offset height of 0.4, moving while
// crouched aims for 0.2 and lying prone for -0.28; crouching still aims for 0. It runs in first
// person as well, so the value is current when the mode changes.
void CameraControl::stanceOffset(float frameTime) {
  const PlayerMotor& motor = *MotorComponent;
  if (motor.crouched() && motor.moving()) {
    stancePos = offsetAmt.y * 0.5f;
  } else if (motor.prone()) {
    stancePos = offsetAmt.y * -0.7f;
  } else if (motor.swimming() && AvatarComponent->zoomed()) {
    stancePos = offsetAmt.y * -0.3f;
  } else {
    stancePos = 0;
  }
  stancePosAmt = Lerp(stancePosAmt, stancePos, frameTime * 4);
}

void CameraControl::thirdPerson(float now, float frameTime, float smoothFrameTime,
                                float timeScale) {
  LookControl& look = *LookComponent;
  Transform& pivotTransform = *pivot();
  Transform& camera = *mainCameraTransform;
  const Transform& player = *playerObjTransform;
  // First frame of third person: yaw and rotation are taken from the pivot so the view keeps its
  // direction, and the distance starts short and grows towards 65 percent of maxZoom, 2.6 for a
  // maximum of 4. The sway is off until leaveThirdPerson turns it on again.
  if (!tpState) {
    look.lastMovedTime = now;
    look.yaw = signedAngle(pivotTransform.eulerAngles().y);
    camRotation = pivotTransform.rotation();
    currentDistance = 0;
    smoothedDistance = tpModeSwitchZoomDist - (MotorComponent->sprinting() ? 0.35f : 0.2f);
    zoomDistance = maxZoom * 0.65f;
    SwayComponent->setEnabled(false);
    tpState = true;
  }
  // Uses the camera rotation left by the previous frame, since the new one is set further down.
  if (GameObject* weapons = weaponObj.get()) {
    weapons->transform().setRotation(camera.rotation());
  }
  look.thirdPerson = true;

  horizontal = look.yaw;
  // Recoil is added before the clamp, so a kick cannot push the view past the vertical limits.
  vertical = look.pitch + look.verticalRecoil;
  vertical = ClampAngle(vertical, verticalMin, verticalMax);
  horizontal = ClampAngle(horizontal, -360, 360);

  smoothedDistance = Lerp(smoothedDistance, zoomDistance, smoothFrameTime * 9);
  targetPos2 = camPos + player.up() * (offsetAmt.y * 1.25f);

  // Dividing by the time scale cancels slow motion: at 60 frames per second the fraction is about
  // 0.35 at full speed and also at half speed.
  camRotation = Quaternion::Slerp(camRotation, Quaternion::Euler(-vertical, horizontal, 0),
                                  smoothFrameTime * 0.35f * 60 / timeScale);
  // At distance 0 the last direction is kept, which avoids a division by zero. Dividing the side
  // offset by the distance cancels the later multiplication: an offset of 0.5 at 2.5 stays 0.5
  // sideways, but shrinks to 0.25 when an obstacle halves the distance.
  if (smoothedDistance != 0) {
    direction =
        camRotation * (Vector3{0, 0, -1} - Vector3::right() * (offsetAmt.x / smoothedDistance));
  }

  // The way into first person: the side offset goes to 0, the height to the head, and the camera
  // closes in without collision checks, which would fight the movement. It is complete within 0.2
  // of tpModeSwitchZoomDist.
  if (tpSwitching) {
    offsetAmt.x = Lerp(offsetAmt.x, 0, smoothFrameTime * 6);
    offsetAmt.y = Lerp(offsetAmt.y, fpZoomHeadHeight, smoothFrameTime * 6);
    zoomDistance = tpModeSwitchZoomDist;
    currentDistance = SmoothDamp(currentDistance, 0, distanceVelocity, 0.075f, frameTime);
    if (smoothedDistance < tpModeSwitchZoomDist + 0.2f) {
      // With all distances at 0, this last third-person frame already places the camera at the
      // head.
      smoothedDistance = 0;
      targetDistance = 0;
      currentDistance = 0;
      zoomDistance = 0;
      if (AvatarModel* model = AvatarModelComponent.get()) {
        model->viewSwitchTime = now;
      }
      thirdPersonActive = false;
      tpSwitching = false;
    }
  } else {
    collisionAndZoom(now, frameTime, smoothFrameTime);
  }

  // Two ways to carry the view: while aimFollows holds, the pivot is placed and turned and the
  // camera rides on it; otherwise the camera alone moves around the player and the pivot keeps its
  // heading. angleState records which way the previous frame used.
  Transform* placed = &pivotTransform;
  if (aimFollows(now)) {
    if (!angleState) {
      // After an orbit with movement the look yaw may differ from the pivot's heading, so it is
      // read back before aiming continues.
      if (rotated) {
        look.yaw = signedAngle(pivotTransform.eulerAngles().y);
        rotated = false;
      }
      // Removes the local offset an orbit left on the camera, which would otherwise add to the
      // pivot's new placement.
      camera.setPositionAndRotation(pivotTransform.position(), pivotTransform.rotation());
      angleState = true;
    }
    idleRotating = false;
    look.idleOrbit = false;
    pivotTransform.setRotation(camRotation);
  } else {
    if (angleState) {
      pivotTransform.setRotation(camera.rotation());
      angleState = false;
    }
    InputBindings& input = *InputComponent;
    if (rotating && (input.moveX() != 0 || input.moveY() != 0)) {
      rotated = true;
      idleRotating = false;
    } else {
      idleRotating = true;
    }
    look.idleOrbit = true;
    camera.setRotation(camRotation);
    placed = &camera;
  }

  // currentDistance is usually negative near an obstacle: 2.6 with a correction of -1.1 puts the
  // camera 1.5 behind the player.
  placed->setPosition(camPos + direction * (currentDistance + smoothedDistance) +
                      player.up() * offsetAmt.y);
  if (!MotorComponent->moving()) {
    SightsComponent->sideOffset = 0;
    SightsComponent->raiseOffset = 0;
  }
}

void CameraControl::collisionAndZoom(float now, float frameTime, float smoothFrameTime) {
  targetDistance = AdjustLineOfSight(targetPos2, direction);
  // The minimum makes the pull-in quick and the return slow. If the target is -2 and the eased
  // value only -0.3, -1.5 is used at once; when the obstacle is gone, the eased value governs.
  currentDistance = std::min(targetDistance + 0.5f, SmoothDamp(currentDistance, targetDistance,
                                                               distanceVelocity, 0.15f, frameTime));
  offsetAmt.x = Lerp(offsetAmt.x, offset.x, smoothFrameTime * 6);
  offsetAmt.y = Lerp(offsetAmt.y, offset.y, smoothFrameTime * 6);

  if (AvatarComponent->zoomed()) {
    // Saved only on the first aiming frame; later frames would overwrite it with the aiming
    // distance.
    if (!zoomState) {
      zoomState = true;
      previousZoomDist = zoomDistance;
    }
    const WeaponUnit* unit = CurrentUnitComponent.get();
    if (unit != nullptr && now > RackComponent->lastSwitchTime() + unit->readyTime &&
        unit->meleeSwingLeft() == 0) {
      zoomDistance = minZoom;
    }
    // Leaves before the scroll wheel is read, so zooming by hand is not possible while aiming.
    return;
  }
  if (zoomState) {
    zoomState = false;
    zoomDistance = previousZoomDist;
  }
  if (rotating) {
    // The factor turns a wheel step of 0.1 into 0.5 of distance, and scrolling up moves closer.
    zoomDistance = engine::Mathf::Clamp(zoomDistance - 5 * engine::TouchControls::scrollWheel(),
                                        minZoom, maxZoom);
  }
}

// Decides whether the pivot turns with the view. Orbiting overrules everything, even aiming;
// otherwise movement, an attack, a throw, aiming or constantLooking is enough. The test on the
// release timer holds the aim 0.1 seconds longer, so it does not drop between single shots.
bool CameraControl::aimFollows(float now) {
  if (rotating) {
    return false;
  }
  InputBindings& input = *InputComponent;
  const WeaponUnit* unit = CurrentUnitComponent.get();
  return input.moveX() != 0 || input.moveY() != 0 || input.fireHeld() || input.grenadeHeld() ||
         input.meleePressed() || (unit != nullptr && now < unit->releaseTimer() + 0.1f) ||
         RackComponent->offHandThrowing() || constantLooking || AvatarComponent->zoomed();
}

void CameraControl::firstPerson(float now, float frameTime) {
  // Must come before the placement below, because leaving third person rewrites the pivot and
  // camera rotations.
  if (tpState) {
    leaveThirdPerson(now);
  }
  LookControl& look = *LookComponent;
  Transform& pivotTransform = *pivot();
  Transform& camera = *mainCameraTransform;
  // The pivot is moved first: it is the camera's parent and carries it along, so the camera's own
  // position has to be set afterwards.
  pivotTransform.setPosition(camPos);
  camera.setPosition(camPos);
  look.thirdPerson = false;

  const SightsControl& sights = *SightsComponent;
  const PlayerMotor& motor = *MotorComponent;
  const float timeScale = Time::timeScale();
  if (Time::timeSinceLevelLoad() < 1) {
    returnSpeedAmt = 32;
  } else {
    returnSpeedAmt = viewUnderwater ? sights.rollReturnSpeedSwimming : sights.rollReturnSpeed;
  }
  // Sprinting at normal speed gives a look roll of 0, since the factor 1 - timeScale vanishes; at
  // half speed it is -500 times the slow-motion setting, against -250 when walking. Under water
  // the swimming value applies at any speed, but only when not sprinting.
  if (motor.sprinting()) {
    rollAmt = sights.sprintStrafeRoll;
    lookRollAmt = (1 - timeScale) * -1000 * sights.slowMotionLookRoll;
  } else {
    rollAmt = sights.walkStrafeRoll;
    if (viewUnderwater) {
      lookRollAmt = sights.swimLookRoll * -100;
    } else if (timeScale < 1) {
      lookRollAmt = (1 - timeScale) * -500 * sights.slowMotionLookRoll;
    } else {
      lookRollAmt = sights.lookRoll * -100;
    }
  }

  // The rotation first decays towards neutral, and this frame's bob and kick are added to the
  // remainder. Without the decay the additions would pile up from frame to frame.
  camera.setLocalRotation(Quaternion::Slerp(camera.localRotation(), Quaternion::identity(),
                                            frameTime * returnSpeedAmt));
  // Makes the amounts independent of the frame rate, with a factor of 1 at 75 frames per second.
  // The clamp limits the effect of a very long frame.
  deltaAmt = engine::Mathf::Clamp(frameTime, 0.0f, 1.0f) * 75;
  const Vector3 e = camera.localEulerAngles();
  const Vector3 anim = AnimRigComponent->angleAnim;
  const Vector3 bob = sights.angleBobAmount;
  const float returning = frameTime * returnSpeedAmt;
  // Lean, strafe and look roll are multiplied by the same rate that eases the angle back, so they
  // settle at a fixed tilt: a lean of 1 ends near -3 degrees, whatever the return speed.
  tempCamAngles = {e.x - anim.y * bob.y * deltaAmt + deltaAmt * CameraAnglesAnim.x,
                   e.y - anim.x * bob.x * deltaAmt + deltaAmt * CameraAnglesAnim.y,
                   e.z - anim.z * bob.z * deltaAmt + deltaAmt * CameraAnglesAnim.z -
                       3 * motor.leanAmount() * returning -
                       motor.strafeInput() * rollAmt * returning -
                       sights.sideOffset * lookRollAmt * returning};
  camera.setLocalRotation(Quaternion::Euler(tempCamAngles));
}

void CameraControl::leaveThirdPerson(float now) {
  LookControl& look = *LookComponent;
  Transform& pivotTransform = *pivot();
  look.lastMovedTime = now;
  look.setEnabled(false);
  // The last third-person angles become the first-person ones, so the view direction does not jump
  // at the change.
  pivotTransform.setRotation(Quaternion::Euler(-vertical, horizontal, 0));
  mainCameraTransform->setRotation(pivotTransform.rotation());
  look.setEnabled(true);
  look.yaw = horizontal;
  look.pitch = vertical;
  look.horizontalDelta = 0;
  // The recoil is already contained in vertical, which was just stored as pitch; leaving it would
  // count it twice.
  look.verticalRecoil = 0;
  look.horizontalRecoil = 0;
  look.baseRotation = Quaternion::identity();
  look.yawRotation = Quaternion::identity();
  look.pitchRotation = Quaternion::identity();
  WeaponSway& sway = *SwayComponent;
  sway.setEnabled(true);
  sway.raiseOffset = 0;
  sway.sideOffset = 0;
  // Without this, firstPerson would repeat the reset each frame and overwrite the player's look
  // input.
  tpState = false;
}

// Produces a short dip of the sights after a landing. The first frame with a fall below 1.25 and
// no jump starts it, and landState prevents a second start until the player has been off the
// ground again after landTime has passed.
void CameraControl::landingDip(float now, float frameTime) {
  const PlayerMotor* motor = MotorComponent.get();
  if (motor == nullptr) {
    return;
  }
  if (motor->fallingDistance() < 1.25f && !motor->jumping()) {
    if (!landState) {
      landStartTime = now;
      landState = true;
    }
  } else if (landState && now > landStartTime + landTime) {
    landState = false;
  }
  float value = 0;
  if (now < landStartTime + landTime) {
    // A long frame counts as at most 0.1 seconds, so a stutter cannot throw the sights far down.
    const float step = landAmt * std::min(0.1f, frameTime);
    // Falls during the first half of landTime and rises during the second; once the time is over,
    // the value is 0 even if the steps did not cancel exactly.
    value = now > landStartTime + landTime * 0.5f ? landValue + step : landValue - step;
  }
  landValue = value;
  const PlayerAvatar* avatar = AvatarComponent.get();
  // Aiming weakens the dip: a landValue of -0.2 lowers the gun by 0.02 when aiming and by 0.06
  // otherwise.
  gunDown = landValue * (avatar != nullptr && avatar->zoomed() ? 0.1f : 0.3f);
  if (SightsControl* sights = SightsComponent.get()) {
    // Suppressed for 0.75 seconds after a placement, so being set down by a script does not look
    // like a landing.
    sights->jumpAmount = now > movingTime + 0.75f ? gunDown : 0.0f;
  }
}

ENGINE_DESCRIBE(CameraControl) {
  c.field(ENGINE_MEMBER(playerObj))
      .field(ENGINE_MEMBER(allowThirdPerson))
      .field(ENGINE_MEMBER(allowFirstPerson))
      .field(ENGINE_MEMBER(thirdPersonActive))
      .field(ENGINE_MEMBER(camSmoothSpeed))
      .field(ENGINE_MEMBER(offset))
      .field(ENGINE_MEMBER(minZoom))
      .field(ENGINE_MEMBER(maxZoom))
      .field(ENGINE_MEMBER(verticalMin))
      .field(ENGINE_MEMBER(verticalMax))
      .field(ENGINE_MEMBER(sphereSizeTpCol))
      .field(ENGINE_MEMBER(rayTestPadding))
      .field(ENGINE_MEMBER(fpZoomHeadHeight))
      .field(ENGINE_MEMBER(tpModeSwitchZoomDist))
      .field(ENGINE_MEMBER(clipMask))
      .field(ENGINE_MEMBER(landTime))
      .field(ENGINE_MEMBER(landAmt));
}

}  // namespace game

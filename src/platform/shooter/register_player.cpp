/*
 * Enters the player's components in the shared ComponentRegistry: avatar, motor, input, view,
 * camera animation, weapon motion, body model and origin shifting. Each block declares one class
 * under a name, then binds scene-file names to its members; operations bind methods in the same
 * way. The blocks share nothing but the registry, and no component is created here. Objects in a
 * scene get their settings through these names, so the strings have to stay in step with the scene
 * files.
 */
#include "platform/shooter/register_player.h"

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/component_class.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/physics/collider.h"
#include "platform/shooter/avatar_model.h"
#include "platform/shooter/camera_anim_rig.h"
#include "platform/shooter/input_bindings.h"
#include "platform/shooter/look_control.h"
#include "platform/shooter/origin_shifter.h"
#include "platform/shooter/player_avatar.h"
#include "platform/shooter/player_motor.h"
#include "platform/shooter/sights_control.h"
#include "platform/shooter/weapon_sway.h"

namespace engine::shooter {
// The member pointers are checked by the compiler, the strings are not: a misspelt string still
// builds, and the setting is then known under the wrong name.
void registerPlayerComponents() {
  ComponentRegistry& registry = ComponentRegistry::instance();

  auto avatar = registry.declare<PlayerAvatar>("PlayerAvatar");
  // Hit points and their maximum are separate entries, so a scene that raises one has to consider
  // the other. The two operations at the end of the chain are methods called by name, not values
  // to load.
  avatar.field("hitPoints", &PlayerAvatar::hitPoints)
      .field("maximumHitPoints", &PlayerAvatar::maximumHitPoints)
      .field("crosshairEnabled", &PlayerAvatar::crosshairEnabled)
      .field("weaponObject", &PlayerAvatar::weaponObject)
      .field("deathScreen", &PlayerAvatar::deathScreen)
      .field("useDistance", &PlayerAvatar::useDistance)
      .field("useLayers", &PlayerAvatar::useLayers)
      .field("healSound", &PlayerAvatar::healSound)
      .field("hurtSounds", &PlayerAvatar::hurtSounds)
      .field("deathSound", &PlayerAvatar::deathSound)
      .operation("detachFromRoot", &PlayerAvatar::detachFromRoot)
      .operation("returnToRoot", &PlayerAvatar::returnToRoot);

  // Repeats the list of ENGINE_DESCRIBE(PlayerMotor), with the names written out by hand. A
  // setting added to the motor has to go into both lists to be known in both places.
  registry.declare<PlayerMotor>("PlayerMotor")
      .field("walkSpeed", &PlayerMotor::walkSpeed)
      .field("sprintSpeed", &PlayerMotor::sprintSpeed)
      .field("crouchSpeed", &PlayerMotor::crouchSpeed)
      .field("proneSpeed", &PlayerMotor::proneSpeed)
      .field("swimSpeed", &PlayerMotor::swimSpeed)
      .field("backwardFactor", &PlayerMotor::backwardFactor)
      .field("acceleration", &PlayerMotor::acceleration)
      .field("airControl", &PlayerMotor::airControl)
      .field("jumpSpeed", &PlayerMotor::jumpSpeed)
      .field("standingHeight", &PlayerMotor::standingHeight)
      .field("crouchingHeight", &PlayerMotor::crouchingHeight)
      .field("proneHeight", &PlayerMotor::proneHeight)
      .field("stanceSpeed", &PlayerMotor::stanceSpeed)
      .field("eyeBelowTop", &PlayerMotor::eyeBelowTop)
      .field("eyeDampingTime", &PlayerMotor::eyeDampingTime)
      .field("leanDistance", &PlayerMotor::leanDistance)
      .field("leanSpeed", &PlayerMotor::leanSpeed)
      .field("strideLength", &PlayerMotor::strideLength)
      .field("footstepVolume", &PlayerMotor::footstepVolume)
      .field("footstepSounds", &PlayerMotor::footstepSounds)
      .field("fallDamageHeight", &PlayerMotor::fallDamageHeight)
      .field("fallDamagePerMeter", &PlayerMotor::fallDamagePerMeter)
      .field("leanObject", &PlayerMotor::leanObject)
      .field("leanCollider", &PlayerMotor::leanCollider)
      .field("mainObject", &PlayerMotor::mainObject)
      .operation("releaseCarriedObject", &PlayerMotor::releaseCarriedObject);

  // One switch is all a scene can set here; the bindings of single actions, such as Crouch or
  // Sprint, are not part of this list.
  registry.declare<InputBindings>("InputBindings")
      .field("inputEnabled", &InputBindings::inputEnabled);

  // Holds tuning values and references only. The yaw and idleOrbit members that PlayerMotor reads
  // each frame to turn the body are not listed, so they are not set through these names.
  registry.declare<LookControl>("LookControl")
      .field("playerObject", &LookControl::playerObject)
      .field("sensitivityX", &LookControl::sensitivityX)
      .field("sensitivityY", &LookControl::sensitivityY)
      .field("aimSensitivity", &LookControl::aimSensitivity)
      .field("minimumPitch", &LookControl::minimumPitch)
      .field("maximumPitch", &LookControl::maximumPitch)
      .field("recoilReturnSpeed", &LookControl::recoilReturnSpeed)
      .field("followEye", &LookControl::followEye);

  // This strideLength is a different member from the one in PlayerMotor, which times the footstep
  // sounds. Changing one in a scene leaves the other as it was, so the camera's stride and the
  // sound can drift apart unless both are edited.
  registry.declare<CameraAnimRig>("CameraAnimRig")
      .field("playerObject", &CameraAnimRig::playerObject)
      .field("strideLength", &CameraAnimRig::strideLength)
      .field("blendSpeed", &CameraAnimRig::blendSpeed)
      .field("breathRate", &CameraAnimRig::breathRate)
      .field("breathAmount", &CameraAnimRig::breathAmount);

  // Many values come in walk and sprint pairs, or as an amount with its maximum. Unlike the view,
  // camera, sway and body model blocks, this one has no playerObject entry.
  registry.declare<SightsControl>("SightsControl")
      .field("walkPositionBob", &SightsControl::walkPositionBob)
      .field("sprintPositionBob", &SightsControl::sprintPositionBob)
      .field("walkAngleBob", &SightsControl::walkAngleBob)
      .field("sprintAngleBob", &SightsControl::sprintAngleBob)
      .field("aimBobFactor", &SightsControl::aimBobFactor)
      .field("crouchBobFactor", &SightsControl::crouchBobFactor)
      .field("rollReturnSpeed", &SightsControl::rollReturnSpeed)
      .field("rollReturnSpeedSwimming", &SightsControl::rollReturnSpeedSwimming)
      .field("walkStrafeRoll", &SightsControl::walkStrafeRoll)
      .field("sprintStrafeRoll", &SightsControl::sprintStrafeRoll)
      .field("lookRoll", &SightsControl::lookRoll)
      .field("swimLookRoll", &SightsControl::swimLookRoll)
      .field("slowMotionLookRoll", &SightsControl::slowMotionLookRoll)
      .field("lookSideOffset", &SightsControl::lookSideOffset)
      .field("strafeSideOffset", &SightsControl::strafeSideOffset)
      .field("maxSideOffset", &SightsControl::maxSideOffset)
      .field("lookRaiseOffset", &SightsControl::lookRaiseOffset)
      .field("maxRaiseOffset", &SightsControl::maxRaiseOffset)
      .field("offsetSpeed", &SightsControl::offsetSpeed)
      .field("aimPositionOffset", &SightsControl::aimPositionOffset)
      .field("sprintPositionOffset", &SightsControl::sprintPositionOffset)
      .field("sprintAngles", &SightsControl::sprintAngles)
      .field("aimSpeed", &SightsControl::aimSpeed)
      .field("sprintBlendSpeed", &SightsControl::sprintBlendSpeed);

  // The sway for angle and for position each has its own limit, maxSwayAngle and maxPositionSway,
  // so tuning one does not bound the other. bobAmount is separate from the bob values of
  // SightsControl.
  registry.declare<WeaponSway>("WeaponSway")
      .field("playerObject", &WeaponSway::playerObject)
      .field("swayAmount", &WeaponSway::swayAmount)
      .field("maxSwayAngle", &WeaponSway::maxSwayAngle)
      .field("positionSway", &WeaponSway::positionSway)
      .field("maxPositionSway", &WeaponSway::maxPositionSway)
      .field("smoothing", &WeaponSway::smoothing)
      .field("aimSwayFactor", &WeaponSway::aimSwayFactor)
      .field("bobAmount", &WeaponSway::bobAmount);

  // playerObject is registered per component, so each component that lists it holds its own
  // reference and has to be pointed at the player separately.
  registry.declare<AvatarModel>("AvatarModel")
      .field("playerObject", &AvatarModel::playerObject)
      .field("buildShapes", &AvatarModel::buildShapes)
      .field("uniformColor", &AvatarModel::uniformColor)
      .field("skinColor", &AvatarModel::skinColor)
      .field("gearColor", &AvatarModel::gearColor)
      .field("hideDelay", &AvatarModel::hideDelay)
      .field("legSwing", &AvatarModel::legSwing)
      .field("constantLooking", &AvatarModel::constantLooking);

  // recenter is registered beside the threshold, so a shift can also be asked for by name.
  registry.declare<OriginShifter>("OriginShifter")
      .field("threshold", &OriginShifter::threshold)
      .operation("recenter", &OriginShifter::recenter);
}

}  // namespace engine::shooter

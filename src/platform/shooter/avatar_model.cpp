/*
 * Shows a player's body, either built here from primitive shapes or taken from meshes already
 * below the object. Awake() finds the player and builds or collects the renderers. LateUpdate()
 * then decides whether the body is visible, switches the held gun to match the weapon rack, and
 * poses a built body from the motor's state. Crouching, lying down, falling and the walk cycle are
 * kept as running values, so the pose moves smoothly between frames.
 */
#include "platform/shooter/avatar_model.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphics/material.h"
#include "platform/engine/math/mathf.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/shooter/look_control.h"
#include "platform/shooter/player_avatar.h"
#include "platform/shooter/player_motor.h"
#include "platform/shooter/shooter_hooks.h"
#include "platform/shooter/weapon_rack.h"

namespace engine::shooter {
namespace {

// Heights above the feet of the hips standing, crouched and lying prone.
constexpr float kStandingHips = 0.95f;
// Together with the standing height these set how far pose() lowers the hips: a full crouch drops
// them by 0.95 - 0.62 = 0.33.
constexpr float kCrouchedHips = 0.62f;
constexpr float kProneHips = 0.16f;
// Seconds the death fall takes.
constexpr float kFallSeconds = 0.7f;

}  // namespace

void AvatarModel::Awake() {
  avatar_ = PlayerAvatar::resolve(playerObject);
  // With no player object set, a PlayerAvatar found on the way up the hierarchy takes the place of
  // what resolve() returned.
  if (!playerObject) {
    if (PlayerAvatar* above = gameObject().getComponentInParent<PlayerAvatar>()) {
      avatar_ = above;
    }
  }
  // Shapes are built only for an object without children, so an existing model is kept. Such a
  // model is shown and hidden but not posed, since built_ is set in build() alone.
  if (buildShapes && gameObject().children().empty()) {
    build();
  } else {
    std::vector<MeshRenderer*> renderers;
    gameObject().getComponentsInChildren(renderers, true);
    renderers_.assign(renderers.begin(), renderers.end());
  }
}

void AvatarModel::Start() {
  if (const auto& hook = ShooterHooks::current().avatarModelStarted) {
    hook(*this);
  }
}

void AvatarModel::LateUpdate() {
  const PlayerAvatar* avatar = avatar_.get();
  const LookControl* look = avatar != nullptr ? avatar->look() : nullptr;
  // The body stays visible for hideDelay seconds after a view switch: a switch at 10 s with a
  // delay of 0.5 hides it at 10.5 s. Without a LookControl it stays shown.
  show(look == nullptr || look->thirdPerson || Time::time() < viewSwitchTime + hideDelay);
  // Must follow show(), because it reads shown_ to decide whether a gun may be visible.
  showHeldGun();
  const float deltaTime = Time::deltaTime();
  if (built_ && shown_ && deltaTime > 0) {
    pose(deltaTime);
  }
}

void AvatarModel::build() {
  built_ = true;
  const auto uniform = std::make_shared<Material>("Soldier uniform", uniformColor);
  const auto skin = std::make_shared<Material>("Soldier skin", skinColor);
  const auto gear = std::make_shared<Material>("Soldier gear", gearColor);
  GameObject& root = gameObject();
  GameObject& upper = root.addChild("UpperBody");
  upper.setLayer(root.layer());
  // The origin lies at the hips, so rotating this object in pose() bends the body at the waist.
  // Part positions below are relative to it.
  upper.transform().setLocalPosition({0, kStandingHips, 0});
  upperBody_ = &upper;
  addPart(upper, "Torso", PrimitiveType::Cube, {0, 0.3f, 0}, {0.42f, 0.55f, 0.24f}, uniform);
  addPart(upper, "Vest", PrimitiveType::Cube, {0, 0.33f, 0.02f}, {0.46f, 0.38f, 0.28f}, gear);
  addPart(upper, "Backpack", PrimitiveType::Cube, {0, 0.32f, -0.2f}, {0.32f, 0.38f, 0.14f}, gear);
  addPart(upper, "Head", PrimitiveType::Sphere, {0, 0.72f, 0.01f}, {0.22f, 0.24f, 0.22f}, skin);
  addPart(upper, "Helmet", PrimitiveType::Sphere, {0, 0.78f, -0.01f}, {0.27f, 0.18f, 0.29f}, gear);
  if (heldGuns.empty()) {
    addPart(upper, "Rifle", PrimitiveType::Cube, {0.08f, 0.46f, 0.45f}, {0.06f, 0.11f, 0.72f},
            gear);
  } else {
    holdGuns(upper);
  }
  // `side` also serves as the mirror sign: -1 puts a part on the left and reverses its inward
  // turn.
  for (const float side : {-1.0f, 1.0f}) {
    GameObject& shoulder = upper.addChild(side < 0 ? "LeftShoulder" : "RightShoulder");
    shoulder.setLayer(root.layer());
    shoulder.transform().setLocalPosition({0.26f * side, 0.5f, 0});
    // Both arms reach forward to the rifle.
    shoulder.transform().setLocalRotation(Quaternion::Euler(-78, -18 * side, 0));
    addPart(shoulder, "Arm", PrimitiveType::Capsule, {0, -0.27f, 0}, {0.11f, 0.28f, 0.11f},
            uniform);
    addPart(shoulder, "Hand", PrimitiveType::Sphere, {0, -0.56f, 0}, {0.09f, 0.09f, 0.09f}, skin);
  }
  for (const float side : {-1.0f, 1.0f}) {
    GameObject& hip = root.addChild(side < 0 ? "LeftHip" : "RightHip");
    hip.setLayer(root.layer());
    // The leg hangs from a pivot at hip height, so turning the pivot swings leg and boot together.
    // The boot's centre ends up 0.95 - 0.88 = 0.07 above the feet.
    hip.transform().setLocalPosition({0.12f * side, kStandingHips, 0});
    addPart(hip, "Leg", PrimitiveType::Capsule, {0, -0.45f, 0}, {0.16f, 0.45f, 0.16f}, uniform);
    addPart(hip, "Boot", PrimitiveType::Cube, {0, -0.88f, 0.05f}, {0.15f, 0.12f, 0.27f}, gear);
    (side < 0 ? leftLeg_ : rightLeg_) = &hip;
  }
}

void AvatarModel::holdGuns(GameObject& upperBody) {
  for (const Handle<GameObject>& held : heldGuns) {
    if (GameObject* gun = held.get()) {
      gun->transform().setParent(&upperBody.transform(), false);
      gun->transform().setLocalPosition({0.08f, 0.46f, 0.3f});
      gun->transform().setLocalRotation(Quaternion::identity());
      // Guns start switched off; showHeldGun() turns on the one that matches the rack.
      gun->setActive(false);
    }
  }
}

void AvatarModel::showHeldGun() {
  const PlayerAvatar* avatar = avatar_.get();
  const WeaponRack* rack = avatar != nullptr ? avatar->weaponRack() : nullptr;
  // A gun's place in heldGuns is its weapon number in the rack. -1 matches no place, so a hidden
  // body or a missing rack switches the guns off. Guns attached by holdGuns() are not in
  // renderers_, so show() does not hide them.
  const std::int32_t wanted = shown_ && rack != nullptr ? rack->currentWeaponNumber() : -1;
  if (wanted == heldShown_) {
    return;
  }
  heldShown_ = wanted;
  for (std::size_t i = 0; i < heldGuns.size(); ++i) {
    if (GameObject* gun = heldGuns[i].get()) {
      gun->setActive(static_cast<std::int32_t>(i) == wanted);
    }
  }
}

void AvatarModel::addPart(GameObject& parent, const char* name, PrimitiveType mesh,
                          Vector3 position, Vector3 scale, const MaterialRef& material) {
  GameObject& part = parent.addChild(name);
  part.setLayer(gameObject().layer());
  part.transform().setLocalPosition(position);
  part.transform().setLocalScale(scale);
  auto& renderer = part.addComponent<MeshRenderer>();
  renderer.setMesh(mesh);
  renderer.setMaterial(material);
  // Registered so that show() can switch this part with the rest.
  renderers_.emplace_back(&renderer);
}

void AvatarModel::pose(float deltaTime) {
  const PlayerAvatar* avatar = avatar_.get();
  const PlayerMotor* motor = avatar != nullptr ? avatar->motor() : nullptr;
  if (motor == nullptr) {
    return;
  }
  // Closes a share of the remaining gap per frame: at 60 frames a second about 0.13, so a crouch
  // goes 0, 0.13, 0.25 and slows as it nears 1.
  const float follow = 8 * deltaTime;
  crouch_ = Mathf::Lerp(crouch_, motor->crouched() ? 1.0f : 0.0f, follow);
  proneBlend_ = Mathf::Lerp(proneBlend_, motor->prone() ? 1.0f : 0.0f, follow);
  if (avatar->isDead()) {
    fall_ = Mathf::MoveTowards(fall_, 1, deltaTime / kFallSeconds);
  }
  // 1 at walking speed, and 0 in the air or at rest, which keeps the legs still. The lower bound
  // of 0.1 avoids dividing by zero.
  const float pace = motor->moving() && motor->grounded()
                         ? motor->speed() / std::max(motor->walkSpeed, 0.1f)
                         : 0.0f;
  // One stride advances the phase by pi, so a full swing of both legs takes two strides. The
  // remainder keeps the value small and the sine precise over a long walk.
  phase_ = std::fmod(
      phase_ + motor->speed() / std::max(motor->strideLength, 0.1f) * Mathf::PI * deltaTime,
      2 * Mathf::PI);

  // The feet stay on the ground whatever the capsule's height; crouching lowers the hips and
  // bends the legs, lying prone turns the body forward about the hips, and a dead player falls
  // back.
  const float feet = -motor->bodyHeight() * 0.5f;
  const float crouchDrop = (kCrouchedHips - kStandingHips) * crouch_;
  // Positive angles tip the body forward to 88 degrees, negative ones back to -85. Squaring fall_
  // makes the fall speed up: halfway through it has turned only about 21 degrees.
  const float lie = (88 * proneBlend_ - 85 * fall_ * fall_) * Mathf::Deg2Rad;
  // The root turns about the feet, which would carry the hips to 0.95 * cos(lie) high and 0.95 *
  // sin(lie) forward. This rise brings them to 0.16, about 0.13 at 88 degrees, and the z offset
  // below pulls them back over the same spot.
  const float proneRise = kProneHips - kStandingHips * std::cos(lie);
  Transform& root = transform();
  root.setLocalPosition({0, feet + Mathf::Lerp(crouchDrop, proneRise, proneBlend_),
                         -kStandingHips * std::sin(lie) * proneBlend_});
  root.setLocalRotation(Quaternion::Euler(lie * Mathf::Rad2Deg, 0, 0));

  const LookControl* look = avatar->look();
  const float pitch = look != nullptr ? look->pitch : 0.0f;
  if (GameObject* upper = upperBody_.get()) {
    // The upper body takes 40% of the look pitch, fading out as the player lies down: a pitch of
    // 30 gives -12 degrees when standing. A full crouch adds a 20 degree stoop.
    upper->transform().setLocalRotation(Quaternion::Euler(
        -pitch * 0.4f * (1 - proneBlend_) + 20 * crouch_, 0, -motor->leanAmount() * 18));
  }
  // The legs get this with opposite signs. The cap of 1.4 stops a sprint from swinging them too
  // far.
  const float swing = std::sin(phase_) * legSwing * std::min(pace, 1.4f);
  const float bend = -50 * crouch_;
  if (GameObject* leg = leftLeg_.get()) {
    leg->transform().setLocalRotation(Quaternion::Euler(bend + swing, 0, 0));
  }
  if (GameObject* leg = rightLeg_.get()) {
    leg->transform().setLocalRotation(Quaternion::Euler(bend - swing, 0, 0));
  }
}

void AvatarModel::show(bool shown) {
  // Renderers are touched only on a change, so calling this every frame costs little.
  if (shown == shown_) {
    return;
  }
  shown_ = shown;
  for (const Handle<MeshRenderer>& renderer : renderers_) {
    // A handle is empty once its renderer is gone, so it is tested first.
    if (renderer) {
      renderer->setEnabled(shown);
    }
  }
}

ENGINE_DESCRIBE(AvatarModel) {
  c.field(ENGINE_MEMBER(playerObject))
      .field(ENGINE_MEMBER(buildShapes))
      .field(ENGINE_MEMBER(uniformColor))
      .field(ENGINE_MEMBER(skinColor))
      .field(ENGINE_MEMBER(gearColor))
      .field(ENGINE_MEMBER(hideDelay))
      .field(ENGINE_MEMBER(legSwing))
      .field(ENGINE_MEMBER(constantLooking))
      .field(ENGINE_MEMBER(heldGuns));
}

}  // namespace engine::shooter

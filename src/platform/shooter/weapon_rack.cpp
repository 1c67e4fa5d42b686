/*
 * Runs the player's set of weapons: which one is out, whether its trigger is held, and the timed
 * grenade throw. Input calls set state or start a throw; Update then draws the first weapon,
 * replaces one that is no longer carried, and advances the throw and the kick recovery. current_
 * is an index into weapons, or -1 for empty hands, and the weapon change goes through switchTo.
 * The trigger reaches a weapon through syncTrigger, which holds it back while throwing_ is set, so
 * code that changes fireHeld_ or throwing_ must call it afterwards.
 */
#include "platform/shooter/weapon_rack.h"

#include <algorithm>
#include <string>

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphics/camera.h"
#include "platform/engine/graphics/mesh_renderer.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/ui/text.h"
#include "platform/shooter/look_control.h"
#include "platform/shooter/player_avatar.h"
#include "platform/shooter/shooter_hooks.h"
#include "platform/shooter/weapon_unit.h"

namespace engine::shooter {
namespace {

// Share of the throw speed added upward, so a grenade thrown level lobs over cover.
constexpr float kLob = 0.25f;

}  // namespace

void WeaponRack::Awake() {
  audio_ = gameObject().getComponent<AudioSource>();
  // An AudioSource already on the object is kept with its scene settings; only one created here
  // has play-on-awake turned off.
  if (!audio_) {
    audio_ = &gameObject().addComponent<AudioSource>();
    audio_->setPlayOnAwake(false);
  }
}

void WeaponRack::Start() {
  refreshGrenadeCount();
  std::vector<MeshRenderer*> renderers;
  gameObject().getComponentsInChildren(renderers, true);
  models_.assign(renderers.begin(), renderers.end());
}

void WeaponRack::LateUpdate() {
  const GameObject* player = owner.get();
  const PlayerAvatar* avatar = player != nullptr ? player->getComponent<PlayerAvatar>() : nullptr;
  const LookControl* look = avatar != nullptr ? avatar->look() : nullptr;
  // A missing owner, avatar or look control counts as first person, so the models stay visible.
  const bool shown = look == nullptr || !look->thirdPerson;
  // Renderers are touched only when the view changes, not on every frame.
  if (shown == modelsShown_) {
    return;
  }
  modelsShown_ = shown;
  for (const Handle<MeshRenderer>& model : models_) {
    if (MeshRenderer* renderer = model.get()) {
      renderer->setEnabled(shown);
    }
  }
}

AudioSource* WeaponRack::audio() const {
  return audio_.get();
}

// Gives null for a number outside the list as well as for an empty slot, so callers may pass -1 or
// an unchecked number.
WeaponUnit* WeaponRack::unitAt(std::int32_t gunNumber) const {
  if (gunNumber < 0 || static_cast<std::size_t>(gunNumber) >= weapons.size()) {
    return nullptr;
  }
  return weapons[static_cast<std::size_t>(gunNumber)].get();
}

bool WeaponRack::carriedAt(std::int32_t gunNumber) const {
  const WeaponUnit* unit = unitAt(gunNumber);
  return unit != nullptr && unit->carried;
}

WeaponUnit* WeaponRack::currentWeapon() const {
  return unitAt(current_);
}

// Searches from the end, so the highest carried number wins: with 0, 2 and 3 carried it returns 3.
std::int32_t WeaponRack::bestCarried() const {
  for (auto gun = static_cast<std::int32_t>(weapons.size()) - 1; gun >= 0; --gun) {
    if (carriedAt(gun)) {
      return gun;
    }
  }
  return -1;
}

GameObject& WeaponRack::shooter() const {
  if (owner) {
    return owner->transform().root().gameObject();
  }
  return transform().root().gameObject();
}

// Null when there is neither an aim origin nor a main camera; releaseGrenade then uses the rack's
// own forward direction.
Transform* WeaponRack::aimTransform() const {
  if (aimOrigin) {
    return &aimOrigin->transform();
  }
  if (Camera* camera = Camera::main()) {
    return &camera->transform();
  }
  return nullptr;
}

void WeaponRack::setUnitShown(WeaponUnit& unit, bool shown) {
  // When the rack sits on or below the unit's object, deactivating that object would switch off
  // the rack as well, so such a unit is left alone.
  if (transform().isChildOf(unit.transform())) {
    return;
  }
  unit.gameObject().setActive(shown);
}

// At the first frame, after every start of the scene (the catalogue sets the carry flags then).
void WeaponRack::drawFirst() {
  drawn_ = true;
  // Units may be active in the scene, so all are hidden before one is drawn.
  for (const Handle<WeaponUnit>& unit : weapons) {
    if (unit) {
      setUnitShown(*unit, false);
    }
  }
  if (grenade) {
    setUnitShown(*grenade, false);
  }
  const std::int32_t first = carriedAt(startWeapon) ? startWeapon : bestCarried();
  if (first >= 0) {
    switchTo(first);
  }
}

// The old weapon is released, stopped and hidden before current_ changes, because currentWeapon()
// finds it through current_. The final syncTrigger passes a fire button that is still held on to
// the new weapon.
void WeaponRack::switchTo(std::int32_t gunNumber) {
  if (WeaponUnit* old = currentWeapon()) {
    old->setTriggerHeld(false);
    old->cancelReload();
    setUnitShown(*old, false);
  }
  current_ = gunNumber;
  lastSwitchTime_ = Time::time();
  clearAngleKick();
  if (WeaponUnit* unit = currentWeapon()) {
    setUnitShown(*unit, true);
    syncTrigger();
  }
}

void WeaponRack::selectWeapon(std::int32_t gunNumber) {
  if (!throwing_ && gunNumber != current_ && carriedAt(gunNumber)) {
    switchTo(gunNumber);
  }
}

void WeaponRack::cycle(int step) {
  const auto count = static_cast<std::int32_t>(weapons.size());
  if (count == 0) {
    return;
  }
  // With empty hands the start is chosen so that the first step lands on an end of the list: 0
  // going forward, count - 1 going back.
  const std::int32_t from = current_ < 0 ? (step > 0 ? count - 1 : 0) : current_;
  for (std::int32_t i = 1; i <= count; ++i) {
    // The remainder of a negative number is negative in C++, so count is added before the second
    // one. With 4 weapons, stepping back from 0 gives -1, then 3.
    const std::int32_t gun = ((from + step * i) % count + count) % count;
    if (carriedAt(gun)) {
      selectWeapon(gun);
      return;
    }
  }
}

void WeaponRack::nextWeapon() {
  cycle(1);
}

void WeaponRack::previousWeapon() {
  cycle(-1);
}

void WeaponRack::syncTrigger() {
  if (WeaponUnit* unit = currentWeapon()) {
    unit->setTriggerHeld(fireHeld_ && !throwing_);
  }
}

void WeaponRack::setFireHeld(bool held) {
  fireHeld_ = held;
  syncTrigger();
}

void WeaponRack::reload() {
  if (throwing_) {
    return;
  }
  if (WeaponUnit* unit = currentWeapon()) {
    unit->reload();
  }
}

void WeaponRack::melee() {
  if (throwing_) {
    return;
  }
  if (WeaponUnit* unit = currentWeapon()) {
    unit->melee();
  }
}

std::int32_t WeaponRack::grenadesLeft() const {
  // The game's count takes precedence; the grenade unit's ammo is used only when no hook is
  // installed.
  if (const auto& count = ShooterHooks::current().grenadeCount) {
    return count();
  }
  return grenade ? grenade->ammo : 0;
}

void WeaponRack::showGrenadeCount(std::int32_t count) {
  if (grenadeCountText) {
    grenadeCountText->setText(std::to_string(count));
  }
}

void WeaponRack::refreshGrenadeCount() {
  showGrenadeCount(grenadesLeft());
}

void WeaponRack::throwGrenade() {
  if (throwing_ || !grenade || !isActiveAndEnabled() || grenadesLeft() <= 0) {
    return;
  }
  throwing_ = true;
  released_ = false;
  const float now = Time::time();
  // Both times are fixed at the start: thrown at 10 s with a delay of 0.5 and a recovery of 0.4,
  // the grenade leaves at 10.5 and the hands are free at 10.9. Negative settings count as 0.
  releaseAt_ = now + std::max(grenade->throwDelay, 0.0f);
  throwEndAt_ = releaseAt_ + std::max(grenade->throwRecover, 0.0f);
  if (WeaponUnit* unit = currentWeapon()) {
    unit->cancelReload();
  }
  clearAngleKick();
  // throwing_ is already set, so this releases the trigger for the length of the throw.
  syncTrigger();
}

// Before the release this costs no grenade, as the count drops only in releaseGrenade. After it,
// the grenade is already out and only the recovery is cut short.
void WeaponRack::cancelGrenadeThrow() {
  if (!throwing_) {
    return;
  }
  throwing_ = false;
  released_ = false;
  syncTrigger();
}

void WeaponRack::releaseGrenade() {
  // Set before the null check, so a grenade unit that has vanished is not tried again each frame
  // and the throw still ends on time.
  released_ = true;
  WeaponUnit* unit = grenade.get();
  if (unit == nullptr) {
    return;
  }
  const Transform* aim = aimTransform();
  const Vector3 forward = aim != nullptr ? aim->forward() : transform().forward();
  const Vector3 origin =
      unit->muzzle ? unit->muzzle->transform().position() : unit->transform().position();
  // At throwSpeed 20 a level throw gets 5 upward on top of 20 forward.
  const Vector3 velocity = forward * unit->throwSpeed + Vector3::up() * (unit->throwSpeed * kLob);
  unit->launchGrenade(origin, velocity, &shooter());
  unit->playOneShot(unit->fireSound);
  const std::int32_t left = std::max(grenadesLeft() - 1, 0);
  if (const auto& setCount = ShooterHooks::current().setGrenadeCount) {
    setCount(left);
  }
  // Kept equal to the game's count, and is itself the stored count when no hook is installed.
  unit->ammo = left;
  showGrenadeCount(left);
}

void WeaponRack::addKick(Vector3 degrees) {
  angleKick += degrees;
}

// Reading clears the stored recoil, so each amount is handed out once.
float WeaponRack::takeRecoil() {
  const float taken = recoil_;
  recoil_ = 0;
  return taken;
}

void WeaponRack::Update() {
  if (!drawn_) {
    drawFirst();
  } else if (current_ >= 0 && !carriedAt(current_)) {
    // The weapon in hand lost its carried flag: take the best one left, or hide it and go to empty
    // hands.
    const std::int32_t best = bestCarried();
    if (best >= 0) {
      switchTo(best);
    } else {
      if (WeaponUnit* old = currentWeapon()) {
        setUnitShown(*old, false);
      }
      current_ = -1;
    }
  }
  if (throwing_) {
    const float now = Time::time();
    if (!released_ && now >= releaseAt_) {
      releaseGrenade();
    }
    // A separate test rather than an else, so one long frame can both release the grenade and
    // finish the throw.
    if (released_ && now >= throwEndAt_) {
      throwing_ = false;
      syncTrigger();
    }
  }
  // Shrinks the kick at a constant rate and stops exactly at zero, without swinging past it.
  angleKick = Vector3::MoveTowards(angleKick, Vector3::zero(), kickReturnSpeed * Time::deltaTime());
}

void WeaponRack::OnDisable() {
  // Cleared first, because cancelling a throw syncs the trigger and would otherwise press it
  // again. The later syncTrigger covers the case with no throw, where the cancel returns early.
  fireHeld_ = false;
  cancelGrenadeThrow();
  syncTrigger();
  clearAngleKick();
}

ENGINE_DESCRIBE(WeaponRack) {
  c.field(ENGINE_MEMBER(weapons))
      .field(ENGINE_MEMBER(grenade))
      .field(ENGINE_MEMBER(grenadeCountText))
      .field(ENGINE_MEMBER(owner))
      .field(ENGINE_MEMBER(aimOrigin))
      .field(ENGINE_MEMBER(startWeapon))
      .field(ENGINE_MEMBER(kickReturnSpeed))
      .operation(ENGINE_MEMBER(selectWeapon))
      .operation(ENGINE_MEMBER(nextWeapon))
      .operation(ENGINE_MEMBER(previousWeapon))
      .operation(ENGINE_MEMBER(setFireHeld))
      .operation(ENGINE_MEMBER(setAiming))
      .operation(ENGINE_MEMBER(reload))
      .operation(ENGINE_MEMBER(melee))
      .operation(ENGINE_MEMBER(throwGrenade))
      .operation(ENGINE_MEMBER(cancelGrenadeThrow))
      .operation(ENGINE_MEMBER(refreshGrenadeCount))
      .operation(ENGINE_MEMBER(clearAngleKick));
}

}  // namespace engine::shooter

/*
 * Runs one weapon: trigger, magazine, spread, hits, melee and grenade launch. setTriggerHeld only
 * records the press; Update first settles whatever is due (flash, tracer, reload, melee swing) and
 * then calls tryFire, which leads through fire to castShot and hitTarget. A melee swing ends in
 * the same castShot, without spread, tracer or mark. Delays are kept as Time::time() stamps, and
 * OnDisable drops those still pending. The WeaponRack above supplies the aim, the shooter and the
 * audio source and takes the kick and recoil; without one the unit falls back on its own objects.
 */
#include "platform/shooter/weapon_unit.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphics/material.h"
#include "platform/engine/graphics/mesh_renderer.h"
#include "platform/engine/log.h"
#include "platform/engine/math/mathf.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/scene_file/prefab_library.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/shooter/explosive_prop.h"
#include "platform/shooter/shooter_hooks.h"
#include "platform/shooter/weapon_rack.h"

namespace engine::shooter {
namespace {

float effectsVolume() {
  const auto& hook = ShooterHooks::current().effectsVolume;
  // With no hook set the volume is 0, so one-shots are silent.
  return hook ? Mathf::Clamp01(hook()) : 0.0f;
}

// A direction within `degrees` of the aim's forward axis, spread evenly over the cone's disc.
Vector3 spreadDirection(const Transform& aim, float degrees) {
  const Vector3 forward = aim.forward();
  // Written as a negated test so that a NaN spread also gives the plain forward direction.
  if (!(degrees > 0)) {
    return forward;
  }
  Random& random = Engine::current().random();
  // The square root evens out the density over the disc, since area grows with the square of the
  // radius: a random value of 0.25 lands at half the angle, leaving a quarter of the shots inside
  // it.
  const float angle = degrees * std::sqrt(random.value()) * Mathf::Deg2Rad;
  const float turn = random.range(0.0f, 2 * Mathf::PI);
  const Vector3 side = aim.right() * std::cos(turn) + aim.up() * std::sin(turn);
  return (forward + side * std::tan(angle)).normalized();
}

constexpr float kDefaultGrenadeScale = 0.14f;
constexpr float kDefaultGrenadeMass = 0.4f;
constexpr float kDefaultGrenadeRemoveAfter = 3;

}  // namespace

// The part comes from the tag of the object that was hit; anything with neither tag counts as
// torso, which multiplierFor leaves at 1.
BodyPart WeaponUnit::bodyPartOf(const GameObject& hitObject) {
  if (hitObject.compareTag(kHeadTag)) {
    return BodyPart::Head;
  }
  if (hitObject.compareTag(kLimbTag)) {
    return BodyPart::Limb;
  }
  return BodyPart::Torso;
}

float WeaponUnit::multiplierFor(BodyPart part) const {
  switch (part) {
    case BodyPart::Head:
      return headMultiplier;
    case BodyPart::Limb:
      return limbMultiplier;
    case BodyPart::Torso:
      break;
  }
  return 1;
}

// Works before Awake has filled rack_ too, by searching the parents on each call; the result can
// be null, so callers check it.
WeaponRack* WeaponUnit::rack() const {
  if (WeaponRack* known = rack_.get()) {
    return known;
  }
  return gameObject().getComponentInParent<WeaponRack>();
}

void WeaponUnit::Awake() {
  // Cached because the rack is asked for several times in every shot.
  rack_ = gameObject().getComponentInParent<WeaponRack>();
  hits_.reserve(16);
  // Streaks and marks stay where the shots went, whatever the weapon does next.
  if (GameObject* streak = tracer.get()) {
    streak->transform().setParent(nullptr, true);
  }
  for (const Handle<GameObject>& mark : impactMarks) {
    if (GameObject* object = mark.get()) {
      object->transform().setParent(nullptr, true);
    }
  }
}

void WeaponUnit::OnEnable() {
  // Each time the object is switched on, the readyTime wait starts again: drawn at 10 s with a
  // readyTime of 0.5, the gun can fire from 10.5 s.
  drawnTime_ = Time::time();
  setFlash(false);
}

void WeaponUnit::OnDisable() {
  // Awake moved the tracer out of the weapon's hierarchy, so switching off the weapon does not
  // hide it, and Update will not run to do so.
  if (tracerOn_) {
    tracerOn_ = false;
    if (GameObject* streak = tracer.get()) {
      streak->setActive(false);
    }
  }
  // A trigger held through a switch must be passed in again after the weapon comes back.
  setTriggerHeld(false);
  cancelReload();
  meleePending_ = false;
  setFlash(false);
}

bool WeaponUnit::ready() const {
  return Time::time() >= drawnTime_ + readyTime;
}

float WeaponUnit::currentSpread() const {
  const WeaponRack* holder = rack();
  const float base = holder != nullptr && holder->aiming() ? aimSpread : hipSpread;
  // The cap matters when the base changes under a grown bloom: with aimSpread 1, hipSpread 3 and
  // maxSpread 5, a bloom of 4 gained while aiming gives 5 from the hip, not 7. A base above
  // maxSpread is kept as it is.
  return std::min(base + bloom_, std::max(base, maxSpread));
}

void WeaponUnit::setTriggerHeld(bool held) {
  // Repeated calls with the same value must change nothing, or a semi-automatic gun would get a
  // new shot each time the held state is passed in.
  if (held == triggerHeld_) {
    return;
  }
  triggerHeld_ = held;
  if (held) {
    shotThisPress_ = false;
    emptyClicked_ = false;
  } else {
    releaseTimer_ = Time::time();
  }
}

bool WeaponUnit::reload() {
  // Refused without a magazine, during a reload, with a full clip or with no reserve. No rounds
  // move yet; finishReload does that when the time is up.
  if (!usesMagazine || reloading_ || roundsInClip >= clipSize || ammo <= 0) {
    return false;
  }
  reloading_ = true;
  reloadDoneAt_ = Time::time() + reloadTime;
  playOneShot(reloadSound);
  if (WeaponRack* holder = rack()) {
    holder->clearAngleKick();
  }
  return true;
}

void WeaponUnit::cancelReload() {
  // Nothing has to be given back, because rounds move only in finishReload.
  reloading_ = false;
}

void WeaponUnit::finishReload() {
  reloading_ = false;
  // Moves what the clip lacks, limited by the reserve: clipSize 30 with 12 loaded and 10 in
  // reserve moves 10, leaving 22 and 0. The inner max keeps the upper bound from falling below 0,
  // which std::clamp does not allow.
  const std::int32_t moved = std::clamp(clipSize - roundsInClip, 0, std::max(ammo, 0));
  roundsInClip += moved;
  ammo -= moved;
}

// Only schedules the strike; Update casts it meleeSwingDelay later. The interval counts from the
// start of the swing, and a refused call changes no state.
bool WeaponUnit::melee() {
  const float now = Time::time();
  if (!isActiveAndEnabled() || meleePending_ || reloading_ ||
      now < lastMeleeTime_ + meleeInterval) {
    return false;
  }
  lastMeleeTime_ = now;
  meleePending_ = true;
  meleeHitAt_ = now + meleeSwingDelay;
  return true;
}

float WeaponUnit::meleeSwingLeft() const {
  // The tiny minimum keeps a swing that is due but not yet cast by Update distinct from no swing,
  // which returns 0.
  return meleePending_ ? std::max(meleeHitAt_ - Time::time(), 1e-4f) : 0.0f;
}

void WeaponUnit::Update() {
  const float now = Time::time();
  bloom_ = std::max(0.0f, bloom_ - spreadRecovery * Time::deltaTime());
  if (flashOn_ && now >= flashOffAt_) {
    setFlash(false);
  }
  if (tracerOn_ && now >= tracerOffAt_) {
    tracerOn_ = false;
    if (GameObject* streak = tracer.get()) {
      streak->setActive(false);
    }
  }
  // Reloads and swings finish before the trigger is looked at, so a held trigger can fire in the
  // same frame. The flash is also cleared earlier, so a new shot's flash is not put out at once.
  if (reloading_ && now >= reloadDoneAt_) {
    finishReload();
  }
  if (meleePending_ && now >= meleeHitAt_) {
    meleePending_ = false;
    castShot(0, meleeRange, meleeDamage, meleeForce, DamageKind::Melee);
  }
  if (triggerHeld_) {
    tryFire(now);
  }
}

void WeaponUnit::tryFire(float now) {
  if (!ready() || reloading_ || meleePending_ || (!automatic && shotThisPress_) ||
      now < nextShotTime_) {
    return;
  }
  const bool empty = usesMagazine ? roundsInClip <= 0 : ammo <= 0;
  // With reserve left, autoReload starts a reload instead of a shot; otherwise the empty click
  // sounds once per press, as setTriggerHeld resets emptyClicked_.
  if (empty) {
    if (usesMagazine && autoReload && ammo > 0) {
      reload();
    } else if (!emptyClicked_) {
      emptyClicked_ = true;
      playOneShot(emptySound);
    }
    return;
  }
  // Holding the trigger keeps the cadence exact over the frames; a pause restarts it.
  nextShotTime_ =
      now - nextShotTime_ < shotInterval ? nextShotTime_ + shotInterval : now + shotInterval;
  shotThisPress_ = true;
  fire(now);
}

void WeaponUnit::fire(float now) {
  // WeaponSway compares this stamp between frames to notice a shot.
  fireStartTime_ = now;
  // With a magazine a shot uses up the clip and ammo is the reserve; without one ammo is the only
  // supply.
  if (usesMagazine) {
    --roundsInClip;
    if (const auto& counted = ShooterHooks::current().magazineRoundFired) {
      counted();
    }
  } else {
    --ammo;
  }
  // Read before bloom_ grows, so a shot widens only the ones after it, and all its pellets share
  // one cone.
  const float spread = currentSpread();
  for (std::int32_t pellet = 0; pellet < std::max(pellets, 1); ++pellet) {
    // Each pellet carries the full damage and force: 8 pellets of 10 can deal 80 before the body
    // part multipliers.
    castShot(spread, range, static_cast<float>(damage), static_cast<float>(force),
             DamageKind::Bullet);
  }
  const float base = rack() != nullptr && rack()->aiming() ? aimSpread : hipSpread;
  // Bloom stops where base plus bloom reaches maxSpread, so holding the trigger longer adds no
  // hidden excess to recover from.
  bloom_ = std::min(bloom_ + spreadPerShot, std::max(0.0f, maxSpread - base));
  setFlash(true);
  flashOffAt_ = now + flashTime;
  playOneShot(fireSound);
  if (WeaponRack* holder = rack()) {
    // The yaw kick goes left or right at random, while pitch and roll keep their sign.
    const float side = Engine::current().random().value() < 0.5f ? -1.0f : 1.0f;
    holder->addKick({kickAngles.x, kickAngles.y * side, kickAngles.z});
    holder->addRecoil(recoil);
  }
  // Comes after addKick, and reload clears the angle kick, so the round that empties the clip
  // leaves only its recoil when a reload starts.
  if (usesMagazine && roundsInClip <= 0 && autoReload) {
    reload();
  }
}

Transform& WeaponUnit::aimTransform() const {
  if (const WeaponRack* holder = rack()) {
    if (Transform* aim = holder->aimTransform()) {
      return *aim;
    }
  }
  return muzzle ? muzzle->transform() : transform();
}

Vector3 WeaponUnit::muzzlePosition() const {
  return muzzle ? muzzle->transform().position() : transform().position();
}

GameObject& WeaponUnit::shooter() const {
  if (const WeaponRack* holder = rack()) {
    return holder->shooter();
  }
  return transform().root().gameObject();
}

bool WeaponUnit::isShootersOwn(const Transform& hit) const {
  // Both tests are needed because the rack's owner may be an object outside the weapon's own
  // hierarchy.
  return hit.isChildOf(shooter().transform()) || hit.isChildOf(transform().root());
}

void WeaponUnit::castShot(float spreadDegrees, float maxDistance, float amount, float push,
                          DamageKind kind) {
  if (!physics::PhysicsWorld::exists()) {
    return;
  }
  const Transform& aim = aimTransform();
  const Vector3 origin = aim.position();
  const Vector3 direction = spreadDirection(aim, spreadDegrees);
  // The ray starts at the aim, which may lie behind the weapon, so this is how far along it the
  // muzzle sits. With the muzzle 3 m ahead and a range of 100, the ray runs 103 m and hits nearer
  // than 3 m are skipped.
  const float start = std::max(0.0f, Vector3::Dot(muzzlePosition() - origin, direction));
  physics::PhysicsWorld::current().raycastAll(origin, direction, start + maxDistance,
                                              physics::LayerMask{hitMask}, hits_,
                                              physics::TriggerQuery::Ignore);
  const physics::RaycastHit* nearest = nullptr;
  // The nearest hit is searched for, so the order of hits_ does not matter.
  for (const physics::RaycastHit& hit : hits_) {
    if (hit.distance < start || isShootersOwn(*hit.transform)) {
      continue;
    }
    if (nearest == nullptr || hit.distance < nearest->distance) {
      nearest = &hit;
    }
  }
  if (kind == DamageKind::Bullet) {
    // A miss still draws a streak, out to the full range.
    const float reach = nearest != nullptr ? nearest->distance : start + maxDistance;
    showTracer(muzzlePosition(), origin + direction * reach, Time::time());
  }
  if (nearest != nullptr) {
    if (kind == DamageKind::Bullet) {
      markImpact(*nearest);
    }
    hitTarget(*nearest, direction, amount, push, kind);
  }
}

void WeaponUnit::showTracer(Vector3 from, Vector3 to, float now) {
  GameObject* streak = tracer.get();
  const Vector3 along = to - from;
  const float length = along.magnitude();
  // The length check also protects the division by length below.
  if (streak == nullptr || length < 0.01f) {
    return;
  }
  Transform& t = streak->transform();
  // Centred between the ends and stretched along its z axis, so the tracer model is expected to be
  // one unit long: a 10 m path puts it at 5 m with a z scale of 10.
  t.setPositionAndRotation(from + along * 0.5f, Quaternion::LookRotation(along / length));
  const Vector3 scale = t.localScale();
  t.setLocalScale({scale.x, scale.y, length});
  streak->setActive(true);
  tracerOn_ = true;
  tracerOffAt_ = now + tracerTime;
}

void WeaponUnit::markImpact(const physics::RaycastHit& hit) {
  if (impactMarks.empty()) {
    return;
  }
  // Marks are reused in turn, the oldest moving to the new hit: three marks go 0, 1, 2, 0. The
  // modulo comes first because the index may equal the list size after the last shot. An empty
  // entry uses up its turn.
  nextMark_ %= impactMarks.size();
  GameObject* mark = impactMarks[nextMark_++].get();
  if (mark == nullptr) {
    return;
  }
  // Flat on the struck surface, a hair off it.
  mark->transform().setPositionAndRotation(hit.point + hit.normal * 0.01f,
                                           Quaternion::FromToRotation(Vector3::up(), hit.normal));
  mark->setActive(true);
}

void WeaponUnit::hitTarget(const physics::RaycastHit& hit, Vector3 direction, float amount,
                           float push, DamageKind kind) {
  GameObject& object = hit.collider->gameObject();
  const BodyPart part = bodyPartOf(object);
  if (Damageable* target = findDamageable(object)) {
    // Read before ApplyDamage, which may kill: the killing head shot still shows an icon, one into
    // a dead target does not.
    const bool wasAlive = !target->isDead();
    DamageInfo damageInfo;
    damageInfo.amount = amount * multiplierFor(part);
    damageInfo.kind = kind;
    damageInfo.part = part;
    damageInfo.point = hit.point;
    damageInfo.direction = direction;
    damageInfo.force = push;
    damageInfo.attacker = &shooter();
    target->ApplyDamage(damageInfo);
    if (kind == DamageKind::Bullet && part == BodyPart::Head && wasAlive) {
      showHeadShotIcon();
    }
  }
  physics::Rigidbody* body = hit.collider->attachedRigidbody();
  // Applies whether or not the object can take damage, so loose props are pushed too.
  if (body != nullptr && !body->isKinematic() && push > 0) {
    body->addForceAtPosition(direction * push, hit.point);
  }
}

void WeaponUnit::showHeadShotIcon() {
  if (headShotIcons.empty()) {
    return;
  }
  for (const Handle<GameObject>& icon : headShotIcons) {
    if (icon && !icon->activeSelf()) {
      icon->setActive(true);
      return;
    }
  }
  // All on: restart the next one in turn, so that this head shot shows (and counts) too.
  for (std::size_t tried = 0; tried < headShotIcons.size(); ++tried) {
    const Handle<GameObject>& icon = headShotIcons[nextIcon_ % headShotIcons.size()];
    nextIcon_ = (nextIcon_ + 1) % headShotIcons.size();
    if (icon) {
      // Off and on again makes the icon's components go through disable and enable, which restarts
      // it.
      icon->setActive(false);
      icon->setActive(true);
      return;
    }
  }
}

void WeaponUnit::setFlash(bool on) {
  // The flag is kept even without a flash object, so Update's timing does not depend on one.
  flashOn_ = on;
  if (muzzleFlash && muzzleFlash->activeSelf() != on) {
    muzzleFlash->setActive(on);
  }
}

void WeaponUnit::playOneShot(const std::shared_ptr<const AudioClip>& clip) {
  if (clip == nullptr) {
    return;
  }
  AudioSource* source = nullptr;
  if (const WeaponRack* holder = rack()) {
    source = holder->audio();
  }
  // The rack's source is preferred; the weapon's own is found or added only when that one cannot
  // play, and kept in audio_ for later sounds.
  if (source == nullptr || !source->isActiveAndEnabled()) {
    if (!audio_ && gameObject().activeInHierarchy()) {
      audio_ = gameObject().getComponent<AudioSource>();
      if (!audio_) {
        audio_ = &gameObject().addComponent<AudioSource>();
        audio_->setPlayOnAwake(false);
      }
    }
    source = audio_.get();
  }
  if (source != nullptr && source->isActiveAndEnabled()) {
    source->PlayOneShot(clip, volume * effectsVolume());
  }
}

GameObject* WeaponUnit::makeDefaultGrenade() {
  Scene* scene = gameObject().scene();
  if (scene == nullptr) {
    return nullptr;
  }
  // One material shared by all default grenades, created on first use.
  static const MaterialRef shell =
      std::make_shared<Material>("Grenade", Color{0.24f, 0.3f, 0.16f, 1});
  GameObject& grenadeObject = scene->createRoot("Grenade");
  grenadeObject.transform().setLocalScale(Vector3::one() * kDefaultGrenadeScale);
  grenadeObject.addComponent<physics::SphereCollider>();
  auto& renderer = grenadeObject.addComponent<MeshRenderer>();
  renderer.setMesh(PrimitiveType::Sphere);
  renderer.setMaterial(shell);
  grenadeObject.addComponent<physics::Rigidbody>().setMass(kDefaultGrenadeMass);
  grenadeObject.addComponent<ExplosiveProp>().removeAfter = kDefaultGrenadeRemoveAfter;
  return &grenadeObject;
}

// Tries the prefab, then the default grenade, and returns null only when both fail. Ammo is not
// touched here, so counting the throw is up to the caller.
GameObject* WeaponUnit::launchGrenade(Vector3 origin, Vector3 velocity, GameObject* thrower) {
  GameObject* projectile = nullptr;
  if (!projectilePrefab.empty()) {
    projectile = InstantiatePrefab(projectilePrefab);
  }
  if (projectile == nullptr) {
    projectile = makeDefaultGrenade();
  }
  if (projectile == nullptr) {
    Log::error("WeaponUnit on " + gameObject().path() + ": no scene to throw a grenade into");
    return nullptr;
  }
  projectile->transform().setPosition(origin);
  auto* prop = projectile->getComponent<ExplosiveProp>();
  if (prop == nullptr) {
    prop = &projectile->addComponent<ExplosiveProp>();
  }
  prop->fuseTime = fuseTime;
  prop->blastRadius = blastRadius;
  prop->blastDamage = static_cast<float>(damage);
  prop->blastForce = static_cast<float>(force);
  // Without a sound of its own the weapon leaves the projectile's explosion sound as it is.
  if (explosionSound != nullptr) {
    prop->explosionSound = explosionSound;
  }
  prop->setAttacker(thrower != nullptr ? &thrower->transform().root().gameObject() : nullptr);
  auto* body = projectile->getComponent<physics::Rigidbody>();
  if (body == nullptr) {
    body = &projectile->addComponent<physics::Rigidbody>();
  }
  body->setVelocity(velocity);
  // The grenade starts close to the thrower, so every pair of their colliders is set to ignore
  // each other; otherwise it could bounce off the body at release.
  if (thrower != nullptr && physics::PhysicsWorld::exists()) {
    std::vector<physics::Collider*> own;
    std::vector<physics::Collider*> theirs;
    projectile->getComponentsInChildren(own);
    thrower->transform().root().gameObject().getComponentsInChildren(theirs);
    for (physics::Collider* a : own) {
      for (physics::Collider* b : theirs) {
        physics::PhysicsWorld::current().ignoreCollision(*a, *b);
      }
    }
  }
  return projectile;
}

ENGINE_DESCRIBE(WeaponUnit) {
  // The starting ammo and roundsInClip are listed along with the settings; timers, bloom_ and
  // pending flags are running state and stay out.
  c.field(ENGINE_MEMBER(range))
      .field(ENGINE_MEMBER(tracer))
      .field(ENGINE_MEMBER(tracerTime))
      .field(ENGINE_MEMBER(impactMarks))
      .field(ENGINE_MEMBER(ammo))
      .field(ENGINE_MEMBER(maxAmmo))
      .field(ENGINE_MEMBER(damage))
      .field(ENGINE_MEMBER(shotInterval))
      .field(ENGINE_MEMBER(force))
      .field(ENGINE_MEMBER(clipSize))
      .field(ENGINE_MEMBER(roundsInClip))
      .field(ENGINE_MEMBER(usesMagazine))
      .field(ENGINE_MEMBER(reloadTime))
      .field(ENGINE_MEMBER(autoReload))
      .field(ENGINE_MEMBER(carried))
      .field(ENGINE_MEMBER(silent))
      .field(ENGINE_MEMBER(automatic))
      .field(ENGINE_MEMBER(pellets))
      .field(ENGINE_MEMBER(hipSpread))
      .field(ENGINE_MEMBER(aimSpread))
      .field(ENGINE_MEMBER(spreadPerShot))
      .field(ENGINE_MEMBER(maxSpread))
      .field(ENGINE_MEMBER(spreadRecovery))
      .field(ENGINE_MEMBER(recoil))
      .field(ENGINE_MEMBER(kickAngles))
      .field(ENGINE_MEMBER(headMultiplier))
      .field(ENGINE_MEMBER(limbMultiplier))
      .field(ENGINE_MEMBER(hitMask))
      .field(ENGINE_MEMBER(readyTime))
      .field(ENGINE_MEMBER(firstPersonZoomInThirdPerson))
      .field(ENGINE_MEMBER(meleeSwingDelay))
      .field(ENGINE_MEMBER(meleeInterval))
      .field(ENGINE_MEMBER(meleeDamage))
      .field(ENGINE_MEMBER(meleeRange))
      .field(ENGINE_MEMBER(meleeForce))
      .field(ENGINE_MEMBER(muzzle))
      .field(ENGINE_MEMBER(muzzleFlash))
      .field(ENGINE_MEMBER(flashTime))
      .field(ENGINE_MEMBER(headShotIcons))
      .field(ENGINE_MEMBER(fireSound))
      .field(ENGINE_MEMBER(reloadSound))
      .field(ENGINE_MEMBER(emptySound))
      .field(ENGINE_MEMBER(volume))
      .field(ENGINE_MEMBER(throwSpeed))
      .field(ENGINE_MEMBER(throwDelay))
      .field(ENGINE_MEMBER(throwRecover))
      .field(ENGINE_MEMBER(fuseTime))
      .field(ENGINE_MEMBER(blastRadius))
      .field(ENGINE_MEMBER(projectilePrefab))
      .field(ENGINE_MEMBER(explosionSound));
}

}  // namespace engine::shooter
